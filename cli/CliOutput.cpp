#include "cli/CliOutput.h"

#include "cli/JsonFormat.h"
#include "cli/TextFormats.h"

namespace cli {

CliOutput FormatOutcome(OutputFormat format, const std::u16string& address, const AlbumResult& result,
                        const std::map<int, SavedSong>* saved)
{
    switch (format) {
    case OutputFormat::Links:
        return FormatLinks(result);
    case OutputFormat::Aria2:
        return FormatAria2(result);
    case OutputFormat::Json:
        return FormatJson(address, result, saved);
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

}  // namespace cli
