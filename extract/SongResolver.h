#pragma once

#include <string>

// Fetches a song's download page (with retries) and cuts its name and direct link. On success
// assigns both and returns true; otherwise leaves both as they were.
bool ResolveSong(std::u16string& strName, std::u16string& strLink, const std::u16string& strPageUrl);

// Decodes HTML character references (&#NNN; &#xHHH; and &amp; &lt; &gt; &quot; &apos;) in one
// pass; anything that is not a complete reference stays as written.
std::u16string DecodeNumericEntities(const std::u16string& text);
