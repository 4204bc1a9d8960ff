#include "cli/CliOutput.h"

#include "cli/Aria2Format.h"
#include "cli/JsonFormat.h"
#include "cli/LinksFormat.h"
#include "cli/ReportFormat.h"

CliOutput FormatOutcome(OutputFormat format, const AlbumOutcome& outcome)
{
    switch (format) {
    case OutputFormat::Links:
        return FormatLinks(outcome);
    case OutputFormat::Aria2:
        return FormatAria2(outcome);
    case OutputFormat::Json:
        return FormatJson(outcome);
    case OutputFormat::Report:
        break;
    }
    return FormatReport(outcome);
}
