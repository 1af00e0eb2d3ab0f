/*
 * Turns a world's shell row, its settings and its status numbers into the values the shell shows
 * and acts on. The state starts from the loaded settings with seeded status numbers; after a
 * window scan, merge_status folds the numbers of the monitors into one set of the same shape. The
 * mode, the conditions and the status lines are then read from such a set, while the pace and the
 * hour come from the settings alone. Apart from take_requests, which empties the requests of the
 * state it is given, the functions change nothing they are passed.
 */
#include "shell/shell_state.h"

#include <algorithm>

namespace tx {
namespace {

std::uint64_t status_at(const StatusNumbers& status, std::uint8_t index) {
    return index < MAX_STATUS_NUMBERS ? status[index] : 0;
}

// An index past the end falls back to entry 0, so `none` is returned only for an empty table.
template <class T>
T table_entry(std::span<const T> table, std::uint8_t index, T none) {
    if (table.empty()) return none;
    return index < table.size() ? table[index] : table[0];
}

}  // namespace

ShellState initial_shell_state(const ShellRow& row, const SettingValues& settings, std::uint8_t month) {
    ShellState state;
    state.settings = settings;
    if (row.seed.used && row.mode.status < MAX_STATUS_NUMBERS) {
        const std::uint8_t chosen = settings.at(row.seed.slot);
        const std::uint8_t by_month = month >= 1 && month <= 12 ? row.seed.by_month[month - 1u] : row.seed.outside;
        // The seed goes in as a status number, not as a mode, so mode_in_force still maps it
        // through `by_value`.
        state.status[row.mode.status] = chosen != 0 ? chosen : by_month;
    }
    // Runs after the mode's seed, so the flag's value stands if both name the same number.
    if (row.flag_seed.rule != nullptr && row.flag_seed.status < MAX_STATUS_NUMBERS)
        state.status[row.flag_seed.status] = row.flag_seed.rule(settings.at(row.flag_seed.slot), month) ? 1 : 0;
    return state;
}

ShellRequests take_requests(ShellState& state) {
    ShellRequests taken = state.requests;
    state.requests = {};
    return taken;
}

StatusNumbers merge_status(const ShellRow& row, std::span<const StatusNumbers> displays) {
    StatusNumbers out{};
    const std::size_t count = std::min(row.status.size(), MAX_STATUS_NUMBERS);
    for (std::size_t i = 0; i < count; ++i) {
        const StatusNumber& rule = row.status[i];
        if (displays.empty()) {
            out[i] = rule.no_display;
            continue;
        }
        std::uint64_t v = 0;
        switch (rule.merge) {
            case StatusMerge::Sum32: {
                std::uint32_t sum = 0;
                // Each addend is cut to 32 bits and the sum wraps there too: 4294967295 and 2 give
                // 1.
                for (const StatusNumbers& d : displays) sum += static_cast<std::uint32_t>(d[i]);
                v = sum;
                break;
            }
            case StatusMerge::Sum64:
                for (const StatusNumbers& d : displays) v += d[i];
                break;
            case StatusMerge::Max:
                for (const StatusNumbers& d : displays) v = std::max(v, d[i]);
                break;
            // front() needs at least one display; the empty case has already been handled above.
            case StatusMerge::First: v = displays.front()[i]; break;
        }
        out[i] = v;
    }
    return out;
}

std::uint8_t mode_in_force(const ShellRow& row, const StatusNumbers& status) {
    if (row.mode.count <= 1) return 0;
    const std::uint64_t value = status_at(status, row.mode.status);
    // The full 64-bit value is compared before it indexes the table, so a large number cannot wrap
    // round to a valid entry.
    const std::uint8_t mode = value < row.mode.by_value.size() ? row.mode.by_value[value] : row.mode.otherwise;
    // A table entry at or past the mode count gives mode 0, which keeps the result below `count`.
    return mode < row.mode.count ? mode : 0;
}

bool condition_holds(const Condition& when, const SettingValues& settings, const StatusNumbers& status) {
    switch (when.kind) {
        case ConditionKind::Always: return true;
        case ConditionKind::SettingOn: return settings.at(when.index) != 0;
        case ConditionKind::StatusOn: return status_at(status, when.index) != 0;
    }
    return true;
}

std::string fill_status_template(std::string_view text, const StatusNumbers& status) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            std::string_view inner = close == std::string_view::npos ? std::string_view{} : text.substr(i + 1, close - i - 1);
            const bool plural = !inner.empty() && inner.front() == 's';
            if (plural) inner.remove_prefix(1);
            // Only a single digit is accepted, so "{12}" stays as text. With number 0 at 3, "{0}
            // bird{s0}" becomes "3 birds"; at 1 it becomes "1 bird".
            if (inner.size() == 1 && inner[0] >= '0' && inner[0] <= '9' &&
                static_cast<std::size_t>(inner[0] - '0') < MAX_STATUS_NUMBERS) {
                const std::uint64_t n = status[static_cast<std::size_t>(inner[0] - '0')];
                if (plural) {
                    if (n != 1) out += 's';
                } else {
                    out += std::to_string(n);
                }
                i = close + 1;
                continue;
            }
        }
        // Only one character is copied after a failed match, so a placeholder starting just behind
        // a stray brace is still found: "{{0}" with number 0 at 5 gives "{5".
        out += text[i++];
    }
    return out;
}

std::array<std::string, 2> status_lines(const ShellRow& row, const SettingValues& settings, const StatusNumbers& status) {
    std::array<std::string, 2> lines;
    lines[0] = settings.at(row.roles.paused) != 0 ? std::string("Paused")
                                                          : fill_status_template(row.status_lines[0], status);
    lines[1] = fill_status_template(row.status_lines[1], status);
    return lines;
}

float speed_factor(const ShellRow& row, const SettingValues& settings) {
    return table_entry(row.speeds, settings.at(row.roles.speed), 1.0f);
}

float hour_of_day(const ShellRow& row, const SettingValues& settings, float clock_hour) {
    const float hour = table_entry(row.hours, settings.at(row.roles.time), HOUR_FROM_CLOCK);
    // Exact float comparison works because the marker is a stored constant, never a computed
    // value. An empty table yields the marker too, and so the clock.
    return hour == HOUR_FROM_CLOCK ? clock_hour : hour;
}

float wallpaper_level(const ShellRow& row, std::uint8_t mode) {
    return mode < MAX_MODES ? row.wallpaper_level[mode] : 0.0f;
}

}  // namespace tx
