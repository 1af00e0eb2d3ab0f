// The program's own version and the reading and ordering of version texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "launcher/app_version.h"

namespace tx::launcher {

struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    friend constexpr auto operator<=>(const Version&, const Version&) = default;
};

// A split of a text at '.', keeping empty parts; `next_version_part` takes one part at a time.
struct VersionParts {
    std::string_view rest;
    bool used_up = false;
};

// 0 once the split is used up; the part's value when it is ASCII digits that fit in 32 bits;
// none for anything else (an empty part included).
std::optional<std::uint32_t> next_version_part(VersionParts& parts);

// Trims Unicode white space and leading 'v'/'V's, drops everything from the first space, '+'
// or '-', and reads up to three numbers (missing ones are 0, parts past the third ignored).
std::optional<Version> parse_version(std::string_view text);

// True only when both texts are versions and the candidate is strictly greater.
bool is_newer_version(std::string_view candidate, std::string_view current);

// The longest version text the update takes from a manifest, and the characters it may hold:
// the text ends up in a file name, a button and a question box.
inline constexpr std::size_t VERSION_TEXT_LIMIT = 64;
// Non-empty, at most VERSION_TEXT_LIMIT bytes, only ASCII digits, letters, '.', '+' and '-'.
bool is_acceptable_version_text(std::string_view text);

}  // namespace tx::launcher
