/*
 * Turns the text of a scenario into a checked list of events in time order, or into one error that
 * names the origin and, for a bad line, its number. parse_scenario cuts the text into lines and
 * words, finds the command in a table and lets read_arguments pick the reader that fills the
 * Event. Once all lines are read and sorted by time, check_desktop replays them to see that the
 * monitors and windows they name exist when they are used. The helpers report a problem as a
 * non-empty string, and the first one ends the work. load_scenario puts reading a file in front of
 * the same path.
 */
#include "sim/scenario.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <map>
#include <set>

#include "support/files.h"

namespace sim {
namespace {

// The largest monitor side the simulator draws; beyond it the 4-sample target would not fit
// in memory.
constexpr std::int32_t MAX_SIDE = 16384;
// Window frames may lie off screen but not beyond this, so that no sum overflows.
constexpr std::int32_t MAX_COORD = 1 << 24;

// Cuts a line at spaces, tabs and carriage returns, so a file with Windows line ends reads the
// same. A '#' ends the line even inside a word: "open a#b" gives "open" and "a". The words are
// views into the caller's text and hold only as long as that text does.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != '#') ++j;
        words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// std::from_chars takes no leading '+', so one is removed here; relative times such as "+0.5" need
// this. It does accept "inf" and "nan", which the isfinite test refuses, and the end test refuses
// a number with something after it, such as "2.5s". After a false return, out may already have
// been written.
bool parse_double(std::string_view s, double& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(out);
}

// The whole word must be a decimal integer that fits 32 bits: "12.5", "12px", "+12" and an empty
// word all fail. Unlike parse_double, no leading '+' is removed.
bool parse_int(std::string_view s, std::int32_t& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

// Formats the limits in messages without trailing zeros: 0.5 gives "0.5" and 5.0 gives "5". %g
// keeps six significant digits, and switches to an exponent for large values, so 1e7 reads
// "1e+07".
std::string compact(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

struct Command {
    std::string_view word;
    EventKind kind;
};

// "move" and "drag" share one kind, so the kind alone does not tell them apart; read_move looks at
// the word itself. A new word needs a row here, and a new kind also a case in read_arguments and
// in check_desktop.
constexpr Command COMMANDS[] = {
    {"monitor", EventKind::Monitor},   {"remove-monitor", EventKind::RemoveMonitor},
    {"scale", EventKind::Scale},       {"taskbar", EventKind::Taskbar},
    {"workarea", EventKind::WorkArea}, {"open", EventKind::Open},
    {"move", EventKind::Move},         {"drag", EventKind::Move},
    {"resize", EventKind::Resize},     {"raise", EventKind::Raise},
    {"minimise", EventKind::Minimise}, {"restore", EventKind::Restore},
    {"close", EventKind::Close},       {"set", EventKind::SetFlag},
    {"pointer", EventKind::Pointer},   {"press", EventKind::Press},
    {"release", EventKind::Release},   {"power", EventKind::Power},
    {"battery", EventKind::Battery},   {"sound", EventKind::Sound},
    {"mic", EventKind::Mic},           {"idle", EventKind::Idle},
    {"cpu", EventKind::Cpu},           {"hour", EventKind::Hour},
    {"play", EventKind::Play},         {"snap", EventKind::Snap},
    {"action", EventKind::Action},     {"pause", EventKind::Pause},
    {"command", EventKind::Command},   {"quit", EventKind::Quit},
    {"hotkey", EventKind::Hotkey},     {"start", EventKind::Start},
    {"month", EventKind::Month},       {"mouse-rate", EventKind::MouseRate},
};

struct FlagWord {
    std::string_view word;
    WindowFlag flag;
};
constexpr FlagWord FLAG_WORDS[] = {
    {"visible", WindowFlag::Visible}, {"minimised", WindowFlag::Minimised}, {"tool", WindowFlag::Tool},
    {"noactivate", WindowFlag::NoActivate}, {"cloaked", WindowFlag::Cloaked}, {"seethrough", WindowFlag::SeeThrough},
};

// Gives no value for an unknown word, and leaves the message to the caller, since 'open' and 'set'
// accept different lists of words.
std::optional<WindowFlag> flag_word(std::string_view w) {
    for (const auto& f : FLAG_WORDS)
        if (f.word == w) return f.flag;
    return std::nullopt;
}

// One line's arguments and the checks they go through; each gives the problem's description,
// or empty.
struct Arguments {
    // The command as spelled in the table, for messages and for telling "drag" from "move".
    std::string_view command;
    std::span<const std::string_view> a;
    // A reference, so the const methods below can still write into the event being read.
    Event& e;

    // Run this before the methods that index a: they do not check that the argument exists.
    std::string need(std::size_t lo, std::size_t hi) const {
        if (a.size() < lo || a.size() > hi)
            return "'" + std::string(command) + "' takes " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) + " arguments";
        return {};
    }
    // Reads count arguments starting at a[from], but stores them from e.v[0] on. With ints(1, 4)
    // on "main 0 0 1920 1080" the name is skipped and v becomes 0, 0, 1920, 1080. The bound of
    // 2^24 either way keeps the sum of two values within 32 bits.
    std::string ints(std::size_t from, std::size_t count) const {
        for (std::size_t i = 0; i < count; ++i) {
            if (!parse_int(a[from + i], e.v[i]) || e.v[i] < -MAX_COORD || e.v[i] > MAX_COORD)
                return "'" + std::string(a[from + i]) + "' is not a whole number of pixels";
        }
        return {};
    }
    // Both limits are allowed values. The result goes to out, which lets the same check fill
    // either e.number or e.duration.
    std::string number(std::size_t i, double lo, double hi, double& out) const {
        if (!parse_double(a[i], out) || out < lo || out > hi)
            return "'" + std::string(a[i]) + "' is not a number from " + compact(lo) + " to " + compact(hi);
        return {};
    }
    // The one argument, a whole number from lo to hi.
    std::string whole(double lo, double hi) const {
        // Each step runs only if the one before found nothing, so a[0] is not touched when the
        // argument is missing, and floor sees a value already in range.
        std::string problem = need(1, 1);
        if (problem.empty()) problem = number(0, lo, hi, e.number);
        if (problem.empty() && e.number != std::floor(e.number)) problem = "'" + std::string(a[0]) + "' is not a whole number";
        return problem;
    }
    // Looks at v[2] and v[3], so it belongs after ints(..., 4) has stored left, top, width and
    // height. read_resize keeps its size in v[0] and v[1] and therefore makes its own test.
    std::string size_ok() const {
        if (e.v[2] <= 0 || e.v[3] <= 0 || e.v[2] > MAX_SIDE || e.v[3] > MAX_SIDE)
            return "width and height must be 1 to " + std::to_string(MAX_SIDE) + " pixels";
        return {};
    }
    // The one argument, on or off, into e.on.
    std::string on_off(std::size_t i) const {
        if (a[i] != "on" && a[i] != "off") return "expected on or off, not '" + std::string(a[i]) + "'";
        e.on = a[i] == "on";
        return {};
    }
};

// Takes a name, left, top, width and height, then optionally the word "scale" and a factor, which
// makes five or seven arguments. need(5, 7) also lets six through; that is a lone extra word and
// is refused further down.
std::string read_monitor(const Arguments& r) {
    std::string err;
    if (!(err = r.need(5, 7)).empty() || !(err = r.ints(1, 4)).empty() || !(err = r.size_ok()).empty()) return err;
    const std::int32_t* v = r.e.v;
    // ints and size_ok have already bounded these values, so the right and bottom sums cannot
    // overflow 32 bits. A monitor may end exactly on the limit.
    if (v[0] < -SCREEN_LIMIT || v[1] < -SCREEN_LIMIT || v[0] + v[2] > SCREEN_LIMIT || v[1] + v[3] > SCREEN_LIMIT)
        return "a monitor lies within -" + std::to_string(SCREEN_LIMIT) + " to " + std::to_string(SCREEN_LIMIT) +
               " pixels on both axes, as the virtual screen does on Windows";
    r.e.name = r.a[0];
    r.e.number = 0.0;  // keep the scale unless given
    if (r.a.size() == 7) {
        if (r.a[5] != "scale") return "expected 'scale <factor>' after the rectangle";
        return r.number(6, 0.5, 5.0, r.e.number);
    }
    if (r.a.size() == 6) return "expected 'scale <factor>' after the rectangle";
    return {};
}

// The edge decides what may follow. "none" must stand alone, while the other four need a
// thickness, which goes into v[0], and may add "autohide", which sets e.on.
std::string read_taskbar(const Arguments& r) {
    if (std::string err = r.need(2, 4); !err.empty()) return err;
    const auto& a = r.a;
    Event& e = r.e;
    e.name = a[0];
    const std::string_view edge = a[1];
    if (edge == "none") {
        e.edge = Edge::None;
        return a.size() == 2 ? std::string{} : "'taskbar <monitor> none' takes nothing more";
    }
    if (edge == "bottom") e.edge = Edge::Bottom;
    else if (edge == "top") e.edge = Edge::Top;
    else if (edge == "left") e.edge = Edge::Left;
    else if (edge == "right") e.edge = Edge::Right;
    else return "the taskbar's edge is bottom, top, left, right or none, not '" + std::string(edge) + "'";
    if (a.size() < 3) return "'taskbar' needs the thickness in pixels";
    if (!parse_int(a[2], e.v[0]) || e.v[0] < 1 || e.v[0] > MAX_SIDE) return "the taskbar's thickness must be 1 to 16384 pixels";
    if (a.size() == 4) {
        if (a[3] != "autohide") return "expected 'autohide', not '" + std::string(a[3]) + "'";
        e.on = true;
    }
    return {};
}

// After the five fixed arguments any number of attributes may follow, in any order, so only a
// lower bound on the count is checked. The window starts visible with a stock class name, and the
// attributes change that.
std::string read_open(const Arguments& r) {
    const auto& a = r.a;
    Event& e = r.e;
    if (a.size() < 5) return "'open' takes a name, left, top, width and height";
    std::string err;
    if (!(err = r.ints(1, 4)).empty() || !(err = r.size_ok()).empty()) return err;
    e.name = a[0];
    e.window_class = "SimAppWindow";
    e.window_flags = flag_bit(WindowFlag::Visible);
    for (std::size_t i = 5; i < a.size(); ++i) {
        if (a[i] == "class") {
            if (i + 1 >= a.size()) return "'class' needs a class name";
            // Steps over the class name as well, so the next word is taken as a name whatever it
            // says: "class tool" names a class and does not set the tool flag.
            e.window_class = a[++i];
        } else if (a[i] == "hidden") {
            // The complement is an int after promotion, so it is cast back to the width of the
            // flags before the mask clears the visible bit.
            e.window_flags &= static_cast<std::uint8_t>(~flag_bit(WindowFlag::Visible));
        } else if (auto f = flag_word(a[i]); f && *f != WindowFlag::Visible) {
            // "visible" is a known flag word but is refused here, because a window opens visible
            // and "hidden" is the word for the other case. 'set' does accept it.
            e.window_flags |= flag_bit(*f);
        } else {
            return "unknown window attribute '" + std::string(a[i]) + "' (class, tool, noactivate, cloaked, seethrough, hidden, minimised)";
        }
    }
    return {};
}

// Both forms put the new left and top into v[0] and v[1]. A drag also needs its duration in
// seconds, up to an hour; a plain move takes none and leaves e.duration untouched.
std::string read_move(const Arguments& r) {
    std::string err;
    if (r.command == "drag") {
        if (!(err = r.need(4, 4)).empty() || !(err = r.ints(1, 2)).empty()) return err;
        r.e.name = r.a[0];
        return r.number(3, 0.0, 3600.0, r.e.duration);
    }
    if (!(err = r.need(3, 3)).empty() || !(err = r.ints(1, 2)).empty()) return err;
    r.e.name = r.a[0];
    return {};
}

// The new width and height land in v[0] and v[1], not in v[2] and v[3] as for a monitor or a new
// window. A fourth argument is the duration in seconds; without it e.duration stays as it was.
std::string read_resize(const Arguments& r) {
    std::string err;
    if (!(err = r.need(3, 4)).empty() || !(err = r.ints(1, 2)).empty()) return err;
    const Event& e = r.e;
    r.e.name = r.a[0];
    if (e.v[0] <= 0 || e.v[1] <= 0 || e.v[0] > MAX_SIDE || e.v[1] > MAX_SIDE) return "width and height must be 1 to 16384 pixels";
    return r.a.size() == 4 ? r.number(3, 0.0, 3600.0, r.e.duration) : std::string{};
}

std::string read_set_flag(const Arguments& r) {
    if (std::string err = r.need(3, 3); !err.empty()) return err;
    r.e.name = r.a[0];
    const auto f = flag_word(r.a[1]);
    if (!f) return "unknown window attribute '" + std::string(r.a[1]) + "' (visible, minimised, tool, noactivate, cloaked, seethrough)";
    r.e.flag = *f;
    return r.on_off(2);
}

// Mains is stored as 1 and battery as 0 in e.number. "saver" sets e.on and may follow either of
// them.
std::string read_power(const Arguments& r) {
    if (std::string err = r.need(1, 2); !err.empty()) return err;
    const auto& a = r.a;
    if (a[0] != "mains" && a[0] != "battery") return "the power is 'mains' or 'battery', not '" + std::string(a[0]) + "'";
    r.e.number = a[0] == "mains" ? 1.0 : 0.0;
    if (a.size() == 2) {
        if (a[1] != "saver") return "expected 'saver', not '" + std::string(a[1]) + "'";
        r.e.on = true;
    }
    return {};
}

// Reads one line's arguments into the event; gives the problem's description, or empty.
std::string read_arguments(std::string_view command, EventKind kind, std::span<const std::string_view> a, Event& e) {
    const Arguments r{command, a, e};
    // The one argument, a number from lo to hi.
    auto one_number = [&](double lo, double hi) {
        // The count is checked first because number reads a[0] unconditionally.
        std::string err = r.need(1, 1);
        return err.empty() ? r.number(0, lo, hi, e.number) : err;
    };
    std::string err;
    switch (kind) {
    case EventKind::Monitor: return read_monitor(r);
    case EventKind::RemoveMonitor:
    case EventKind::Raise:
    case EventKind::Minimise:
    case EventKind::Restore:
    case EventKind::Close:
        if (!(err = r.need(1, 1)).empty()) return err;
        e.name = a[0];
        return {};
    case EventKind::Scale:
        if (!(err = r.need(2, 2)).empty()) return err;
        e.name = a[0];
        return r.number(1, 0.5, 5.0, e.number);
    case EventKind::Taskbar: return read_taskbar(r);
    case EventKind::WorkArea:
        if (!(err = r.need(5, 5)).empty() || !(err = r.ints(1, 4)).empty() || !(err = r.size_ok()).empty()) return err;
        e.name = a[0];
        return {};
    case EventKind::Open: return read_open(r);
    case EventKind::Move: return read_move(r);
    case EventKind::Resize: return read_resize(r);
    case EventKind::SetFlag: return read_set_flag(r);
    case EventKind::Pointer:
        if (!(err = r.need(2, 3)).empty() || !(err = r.ints(0, 2)).empty()) return err;
        return a.size() == 3 ? r.number(2, 0.0, 3600.0, e.duration) : std::string{};
    case EventKind::Press:
    case EventKind::Release:
        return r.need(0, 0);
    case EventKind::Power: return read_power(r);
    case EventKind::Battery:
        if (!(err = r.need(1, 1)).empty()) return err;
        // "none" returns before e.on is set, so e.on is what separates a battery at 0 percent from
        // no battery.
        if (a[0] == "none") return {};
        e.on = true;
        return r.number(0, 0.0, 100.0, e.number);
    case EventKind::Sound: return one_number(0.0, 1.0);
    case EventKind::Cpu: return one_number(0.0, 1.0);
    case EventKind::Mic:
    case EventKind::Pause:
        if (!(err = r.need(1, 1)).empty()) return err;
        return r.on_off(0);
    case EventKind::Idle: return one_number(0.0, 1e7);
    case EventKind::Hour:
        if (!(err = one_number(0.0, 24.0)).empty()) return err;
        // 24 is accepted as another way to write midnight and stored as 0, so an hour that passes
        // here is at least 0 and below 24.
        if (e.number >= 24.0) e.number = 0.0;
        return {};
    case EventKind::Play: return one_number(0.0, 255.0);
    case EventKind::Snap:
        if (!(err = r.need(0, 1)).empty()) return err;
        // The name is optional and is not looked up in check_desktop: it does not have to match a
        // window or a monitor.
        if (a.size() == 1) e.name = a[0];
        return {};
    case EventKind::Action:
    case EventKind::Quit:
    case EventKind::Start:
        return r.need(0, 0);
    case EventKind::Command: return r.whole(1.0, 65535.0);
    case EventKind::Hotkey: return r.whole(1.0, 21.0);
    case EventKind::Month: return r.whole(1.0, 12.0);
    case EventKind::MouseRate: return one_number(1.0, MAX_MOUSE_RATE);
    }
    // Reached only by a kind that has no case above; the text then fails with a message instead of
    // the event passing unread.
    return "unhandled command";
}

// A rectangle in screen pixels, wide enough for sums of areas.
struct Box {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    // Two sides of 16384 give 268,435,456 pixels, and eight such monitors add up to 2^31, one more
    // than a 32-bit int holds.
    std::int64_t area() const { return (right - left) * (bottom - top); }
};

// Every name an event refers to exists at that moment, names are unique while they exist, and
// the desktop stays within the bounds a run can draw.
std::string check_desktop(const std::vector<Event>& events, bool default_monitor, int& bad_line) {
    // The replay relies on events being sorted by time: what exists at an event is what the
    // earlier entries left in these two containers. bad_line is set as the loop goes, and means
    // something only when a problem is returned.
    std::map<std::string, Box> monitors;
    std::set<std::string> windows;
    Box span;
    bool spanned = false;
    auto made = [&](const std::string& name, Box box) {
        // Assignment and not insertion, so a monitor command for an existing name replaces its
        // rectangle. That is how a monitor is moved or resized, and it is not an error.
        monitors[name] = box;
        // The span only grows: removing or moving a monitor does not shrink it, so it covers every
        // place a monitor has been during the run. With 1920 x 1080 at 0,0 and 2560 x 1440 at
        // 1920,0 it becomes 4480 x 1440, or 6,451,200 pixels. The spanned flag keeps the initial
        // empty box at 0,0 out of the union.
        span = spanned ? Box{std::min(span.left, box.left), std::min(span.top, box.top), std::max(span.right, box.right),
                             std::max(span.bottom, box.bottom)}
                       : box;
        spanned = true;
    };
    if (default_monitor) made("main", Box{0, 0, 1920, 1080});
    int monitor_line = 0;  // the last line that made or moved a monitor
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        bad_line = e.line;
        switch (e.kind) {
        case EventKind::Monitor:
            made(e.name, Box{e.v[0], e.v[1], std::int64_t{e.v[0]} + e.v[2], std::int64_t{e.v[1]} + e.v[3]});
            monitor_line = e.line;
            break;
        case EventKind::RemoveMonitor:
        case EventKind::Scale:
        case EventKind::Taskbar:
        case EventKind::WorkArea:
            if (!monitors.contains(e.name)) return "there is no monitor '" + e.name + "' at this time";
            // The name is free from here on, so a later scale or taskbar for it fails until a
            // monitor command makes it again.
            if (e.kind == EventKind::RemoveMonitor) monitors.erase(e.name);
            break;
        case EventKind::Open:
            // A name can be used again once its window has been closed; only windows open at the
            // same time must differ.
            if (windows.count(e.name)) return "a window '" + e.name + "' is already open";
            windows.insert(e.name);
            if (windows.size() > MAX_WINDOWS)
                return "more than " + std::to_string(MAX_WINDOWS) + " windows open at once, the most the simulator runs";
            break;
        case EventKind::Move:
        case EventKind::Resize:
        case EventKind::Raise:
        case EventKind::Minimise:
        case EventKind::Restore:
        case EventKind::Close:
        case EventKind::SetFlag:
            if (!windows.count(e.name)) return "there is no window '" + e.name + "' at this time";
            if (e.kind == EventKind::Close) windows.erase(e.name);
            break;
        // These kinds refer to no monitor or window by name, so there is nothing to look up.
        case EventKind::Pointer:
        case EventKind::Press:
        case EventKind::Release:
        case EventKind::Power:
        case EventKind::Battery:
        case EventKind::Sound:
        case EventKind::Mic:
        case EventKind::Idle:
        case EventKind::Cpu:
        case EventKind::Hour:
        case EventKind::Play:
        case EventKind::Snap:
        case EventKind::Action:
        case EventKind::Pause:
        case EventKind::Command:
        case EventKind::Quit:
        case EventKind::Hotkey:
        case EventKind::Start:
        case EventKind::Month:
        case EventKind::MouseRate:
            break;
        }
        // The monitors of one moment, once all its events are in.
        if (i + 1 == events.size() || events[i + 1].time != e.time) {
            // Checking only after the last event of a moment lets a script swap monitors at one
            // time stamp in either order. If the new one is listed before the old one is removed,
            // the sum in between may exceed the limit without failing.
            std::int64_t pixels = 0;
            for (const auto& [name, box] : monitors) pixels += box.area();
            // The limits concern the monitors, so the message points at the last monitor command
            // and not at whichever event happened to close this moment.
            bad_line = monitor_line;
            if (pixels > MAX_MONITOR_PIXELS)
                return "the monitors at this time have " + std::to_string(pixels) + " pixels, more than the " +
                       std::to_string(MAX_MONITOR_PIXELS) + " the simulator draws at once (one 8K monitor or four 4K ones)";
            if (span.area() > MAX_SPAN_PIXELS)
                return "the monitors span " + std::to_string(span.right - span.left) + " x " + std::to_string(span.bottom - span.top) +
                       " pixels, more than the " + std::to_string(MAX_SPAN_PIXELS) + " a picture of the desktop holds";
        }
    }
    return {};
}

}  // namespace

std::optional<Scenario> parse_scenario(std::string_view text, std::string_view origin, std::string& error) {
    Scenario scenario;
    double previous = 0.0;
    int line_no = 0;
    // Returning std::nullopt from here lets each caller write the error and leave in one
    // statement. The error string is written only on failure.
    auto fail = [&](int line, const std::string& what) {
        error = std::string(origin) + ":" + std::to_string(line) + ": " + what;
        return std::nullopt;
    };
    // Some Windows editors begin a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        // With no newline left, nl is npos and substr gives the rest, so a last line without a
        // line end is still read.
        const std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++line_no;
        const auto words = split_words(line);
        // Blank and comment lines are counted in line_no but leave previous alone, so a relative
        // time reaches back over them.
        if (words.empty()) continue;
        if (words.size() < 2) return fail(line_no, "expected '<time> <command> ...'");
        Event e;
        e.line = line_no;
        const bool relative = words[0].front() == '+';
        if (!parse_double(words[0], e.time) || e.time < 0.0)
            return fail(line_no, "'" + std::string(words[0]) + "' is not a time in seconds (like 2.5, or +0.5 after the line before)");
        // The sign was noted before parse_double dropped it. The base is the line before in the
        // text, not the event before in time: "2.5" followed by "+0.5" gives 3.0.
        if (relative) e.time += previous;
        // Relative times add up: a sum past the longest run (or past every number) would make
        // a run that never ends.
        if (!(e.time <= MAX_SCENARIO_SECONDS))
            return fail(line_no, "'" + std::string(words[0]) + "' puts the event past a week (" + compact(MAX_SCENARIO_SECONDS) + " s), the longest run");
        previous = e.time;
        const Command* command = nullptr;
        for (const Command& c : COMMANDS)
            if (c.word == words[1]) command = &c;
        if (!command) return fail(line_no, "unknown command '" + std::string(words[1]) + "'");
        e.kind = command->kind;
        // At least two words are known to be there, so the rest after the time and the command is
        // a valid span, empty for a command without arguments.
        const std::string problem = read_arguments(command->word, command->kind, std::span(words).subspan(2), e);
        if (!problem.empty()) return fail(line_no, problem);
        scenario.events.push_back(std::move(e));
    }
    // Lines may stand in any order of time. The sort must be stable, because events with equal
    // times have to keep their order in the text: an "open" and a "raise" of the same window at
    // one time would otherwise be able to change places.
    std::stable_sort(scenario.events.begin(), scenario.events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    // The default monitor is present unless the text makes one at time 0. A first monitor command
    // at 0.5 therefore adds to "main", or replaces it if it uses that name.
    scenario.default_monitor = std::none_of(scenario.events.begin(), scenario.events.end(),
                                            [](const Event& e) { return e.kind == EventKind::Monitor && e.time <= 0.0; });
    int bad_line = 0;
    const std::string problem = check_desktop(scenario.events, scenario.default_monitor, bad_line);
    // The check runs in time order, so the problem reported is the earliest in the run and not
    // necessarily the first in the text. Each event carries its own line number, which survives
    // the sort.
    if (!problem.empty()) return fail(bad_line, problem);
    // The start time of the latest event; a drag's or resize's duration is not added.
    scenario.last_time = scenario.events.empty() ? 0.0 : scenario.events.back().time;
    return scenario;
}

// A file that cannot be read gives an error with the path and the system's reason but no line
// number. Problems in the text carry the path as their origin.
std::optional<Scenario> load_scenario(const std::filesystem::path& path, std::string& error) {
    std::error_code why;
    const auto text = tx::read_file(path, why);
    if (!text) {
        error = path.string() + ": cannot be read: " + why.message();
        return std::nullopt;
    }
    return parse_scenario(*text, path.string(), error);
}

}  // namespace sim
