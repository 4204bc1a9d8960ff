#pragma once

#include <string>

#include "extract/AlbumJob.h"

// The numbered list of names and links, with the failure section when songs failed.
std::u16string BuildReport(const AlbumJob& job);
