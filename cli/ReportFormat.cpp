#include "cli/ReportFormat.h"

#include "cli/TerminalText.h"

CliOutput FormatReport(const AlbumOutcome& outcome)
{
    return {TerminalText(outcome.text), {}};
}
