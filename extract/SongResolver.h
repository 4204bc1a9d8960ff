#pragma once

#include <string>
#include <string_view>

#include "attempts/Pacing.h"
#include "extract/PageRequestListener.h"

// True when `link` is a direct link as a song page gives one: from "http://file" through the first
// ".mp3" after it, in any case, with no control character.
bool IsDirectLink(std::u16string_view link);

// Fetches a song's download page (with up to attempts::kMaxAttempts attempts, `pacing` run before each retry,
// `requests` told of each attempt's request) and cuts its name and direct link. On success assigns
// both and returns true; otherwise leaves both as they were.
bool ResolveSong(std::u16string& strName, std::u16string& strLink, const std::u16string& strPageUrl,
                 const attempts::Pacing& pacing = {}, const PageRequests& requests = {});
