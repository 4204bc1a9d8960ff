#include "cli/TerminalProgress.h"

#include <algorithm>

#include "extract/UserTexts.h"
#include "text/ControlCharacter.h"
#include "text/Utf8.h"

namespace {

std::string Counter(int place, int count)
{
    return "[" + std::to_string(place + 1) + "/" + std::to_string(count) + "] ";
}

std::string ShownName(std::u16string name)
{
    std::replace_if(name.begin(), name.end(), text::IsControlCharacter, u'?');
    return text::ToUtf8(name);
}

}  // namespace

TerminalProgress::~TerminalProgress()
{
    if (m_lineOpen)
        m_terminal << '\n' << std::flush;
}

void TerminalProgress::AlbumPageFetched(bool fetched)
{
    // When the page was not fetched, the message that follows says so.
    if (fetched)
        m_terminal << text::ToUtf8(kWaitMessage) << '\n' << std::flush;
}

void TerminalProgress::SongStarted(int place, int count)
{
    m_terminal << '\r' << Counter(place, count) << std::flush;
    m_lineOpen = true;
}

void TerminalProgress::SongFinished(int place, int count, const SongEntry* resolved)
{
    const std::string what = resolved ? ShownName(resolved->strName) : std::string("(no link)");
    m_terminal << '\r' << Counter(place, count) << what << '\n' << std::flush;
    m_lineOpen = false;
}
