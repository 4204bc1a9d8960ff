#pragma once

#include <string>
#include <string_view>

#include "sorvane/BuildSettings.h"
#include "standin/Catalogue.h"

namespace standin {

// Its presence is what tells the program a usable song page from any other. One of the program's
// page markers, restated on purpose: the stand-in plays the service and must not read the program's
// own constants.
inline constexpr std::string_view kPrivacyPolicyAddress = SORVANE_PARTNER_BASE_URL "/privatepolicy.html";

// The song's download page, holding in this order: the name cell with the name as character
// references (or as written, when it is HTML), the privacy-policy address, and the download link
// "/music/top100/url?q=FILE&amp;ct=...&amp;sig=..." with every "%" of FILE written "%25". A broken
// page has malformed UTF-8 at the end of the name cell and NUL bytes after the link.
std::string SongPage(const Song& song);

// What the service showed instead when asked too often: a form, no privacy-policy address.
std::string VerificationPage(const Song& song);

}  // namespace standin
