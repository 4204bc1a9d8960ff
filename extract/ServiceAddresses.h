#pragma once

#include <string_view>

#include "sorvane/BuildSettings.h"

// Build-time settings (CMake cache variables SORVANE_*); nothing else spells these values.
inline constexpr std::u16string_view kServiceBaseUrl = u"" SORVANE_SERVICE_BASE_URL;
inline constexpr std::u16string_view kPartnerBaseUrl = u"" SORVANE_PARTNER_BASE_URL;
inline constexpr std::u16string_view kContactAddress = u"" SORVANE_CONTACT_ADDRESS;
