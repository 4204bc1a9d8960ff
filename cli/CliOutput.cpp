#include "cli/CliOutput.h"

#include "cli/Aria2Format.h"
#include "cli/JsonFormat.h"
#include "cli/LinksFormat.h"
#include "cli/ReportFormat.h"

CliOutput FormatOutcome(OutputFormat format, const std::u16string& address, const AlbumResult& result)
{
    switch (format) {
    case OutputFormat::Links:
        return FormatLinks(result);
    case OutputFormat::Aria2:
        return FormatAria2(result);
    case OutputFormat::Json:
        return FormatJson(address, result);
    case OutputFormat::Report:
        break;
    }
    return FormatReport(result);
}

int ExitStatus(const AlbumResult& result)
{
    if (result.outcome != AlbumOutcome::Walked)
        return 4;
    return result.job.failed.empty() ? 0 : 3;
}

std::string FailedNumbers(const AlbumJob& job)
{
    std::string numbers;
    for (const std::int32_t place : job.failed)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(place + 1);
    return numbers;
}
