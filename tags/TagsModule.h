#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the program and its TagLib module (sorvane-tags.so, opened on the first file to tag, so
// that a run without tags never loads TagLib) hand each other. Both are built together, with the
// same compiler and library, so C++ types may cross between them; only the entry point has C's
// name, for dlsym.
namespace tags {

struct ModuleRequest {
    std::string path;  // the whole file, UTF-8
    std::string title;  // UTF-8, without control characters; empty: none
    std::string track;  // "3/11"
    std::optional<std::string> album;  // UTF-8, without control characters
    int version = 4;  // ID3v2's major version of the new tag, 3 or 4, unless the file's own is 2.3
};

struct ModuleAnswer {
    enum class Refusal { None, CannotOpen, NotMp3, CannotRead, TagNotAtStart, TagNotWhole } refusal = Refusal::None;
    bool changed = false;  // a frame was missing: `tag` is the file's new tag
    std::string tag;
    std::uint64_t replaced = 0;  // the bytes of the file's own tag, which `tag` replaces
};

// The module's entry point: fills `answer` for `request`, never throwing.
inline constexpr const char* kModuleEntry = "sorvane_plan_tags";
using ModuleEntry = void (*)(const ModuleRequest* request, ModuleAnswer* answer);

}  // namespace tags
