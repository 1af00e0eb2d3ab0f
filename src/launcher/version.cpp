#include "launcher/version.h"

#include "launcher/text.h"

namespace tx::launcher {

std::optional<std::uint32_t> next_version_part(VersionParts& parts) {
    if (parts.used_up) return 0u;
    const std::size_t dot = parts.rest.find('.');
    const std::string_view part = parts.rest.substr(0, dot);
    if (dot == std::string_view::npos) {
        parts.used_up = true;
        parts.rest = {};
    } else {
        parts.rest.remove_prefix(dot + 1);
    }
    if (part.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<Version> parse_version(std::string_view text) {
    text = trim_white_space(text);
    while (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
    text = text.substr(0, text.find_first_of(" +-"));
    if (text.empty()) return std::nullopt;
    VersionParts parts{text};
    const auto major = next_version_part(parts);
    const auto minor = next_version_part(parts);
    const auto patch = next_version_part(parts);
    if (!major || !minor || !patch) return std::nullopt;
    return Version{*major, *minor, *patch};
}

bool is_newer_version(std::string_view candidate, std::string_view current) {
    const auto a = parse_version(candidate);
    const auto b = parse_version(current);
    return a && b && *a > *b;
}

bool is_acceptable_version_text(std::string_view text) {
    if (text.empty() || text.size() > VERSION_TEXT_LIMIT) return false;
    for (const char c : text) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                        c == '+' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace tx::launcher
