/*
 * Puts the result's text on standard output, whatever the outcome.
 */
#include "cli/ReportFormat.h"

#include "cli/TerminalText.h"

CliOutput FormatReport(const AlbumResult& result)
{
    return {TerminalText(result.text), {}};
}
