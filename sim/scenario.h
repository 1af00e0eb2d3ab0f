// A scenario: what happens on the simulated desktop over time, read from a plain text file
// with one event per line (the format is described in sim/README.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class EventKind : std::uint8_t {
    Monitor,        // add a monitor or change its rectangle (and scale)
    RemoveMonitor,
    Scale,          // change a monitor's scale
    Taskbar,        // place a monitor's taskbar on an edge, or remove it
    WorkArea,       // set a monitor's work area explicitly
    Open,           // a new window, on top
    Move,           // move a window, at once or over a duration (a drag)
    Resize,         // resize a window, at once or over a duration
    Raise,
    Minimise,
    Restore,
    Close,
    SetFlag,        // one of the attributes the window tracker reads
    Pointer,        // move the cursor, at once or over a duration
    Press,          // left button down at the cursor
    Release,        // left button up at the cursor
    Power,          // mains or battery, battery saver
    Battery,        // charge in percent, or none
    Sound,          // output level 0..1
    Mic,            // microphone in use
    Idle,           // the user has been idle for so many seconds (grows from here)
    Cpu,            // processor load 0..1
    Hour,           // the local time of day from now on
    Play,           // the tray menu's play of that number
    Snap,           // take a picture of this moment
    Action,         // the tray menu's world action (verdel's Mow)
    Pause,          // the tray menu's Pause, to on or off
    Command,        // a tray menu command by its id
    Quit,           // the tray menu's Quit
    Hotkey,         // a play hotkey (1..20) or the quick-menu key (21)
    Start,          // the home window's Start
    Month,          // the local month from now on
    MouseRate,      // the mouse's report rate from now on, moves per second
};

enum class Edge : std::uint8_t { Bottom, Top, Left, Right, None };

enum class WindowFlag : std::uint8_t { Visible, Minimised, Tool, NoActivate, Cloaked, SeeThrough };
constexpr std::uint8_t flag_bit(WindowFlag f) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(f)); }

// The latest time an event may have, in seconds from the start: a week, the longest run.
inline constexpr double MAX_SCENARIO_SECONDS = 7 * 24 * 3600.0;

// The virtual screen as Windows bounds it: every monitor lies within -32768 to 32768 pixels
// on both axes.
inline constexpr std::int32_t SCREEN_LIMIT = 32768;
// The most monitor pixels at one moment: one 8K monitor, or four 4K ones. A monitor pixel costs
// a run about 37 bytes (its 4-sample target, its wallpaper, its share of the picture), so this
// is about 1.2 GB.
inline constexpr std::int64_t MAX_MONITOR_PIXELS = std::int64_t{1} << 25;
// The most pixels of the rectangle around every monitor the scenario makes, which each picture
// spans (what lies between the monitors is drawn dark, at 4 bytes a pixel).
inline constexpr std::int64_t MAX_SPAN_PIXELS = std::int64_t{1} << 27;
// The most windows open at one moment: a busy desktop has a few hundred, and the worlds'
// relayout grows with the square of the count.
inline constexpr std::size_t MAX_WINDOWS = 1000;

// The mouse's report rate unless a scenario sets it, moves per second: four moves a frame at
// 60 frames a second, as an ordinary mouse reports them (125 to 1000 Hz).
inline constexpr double DEFAULT_MOUSE_RATE = 240.0;
inline constexpr double MAX_MOUSE_RATE = 1000.0;

struct Event {
    double time = 0.0;       // seconds from the start of the run
    EventKind kind = EventKind::Snap;
    int line = 0;            // line in the file, for messages
    std::string name;        // the monitor or window it concerns; the label of a snap
    std::int32_t v[4] = {};  // pixel values: rectangles as left, top, width, height; sizes
    double number = 0.0;     // scale, level, hour, seconds, percent, play, command, hotkey, month or rate
    double duration = 0.0;   // seconds for moves, drags, resizes and pointer glides; 0 at once
    bool on = false;         // flags: saver, autohide, mic, battery present, flag value, pause
    Edge edge = Edge::Bottom;
    WindowFlag flag = WindowFlag::Visible;
    std::string window_class;         // Open: the class name
    std::uint8_t window_flags = 0;    // Open: the attributes that are on (flag_bit); visible unless "hidden"
};

struct Scenario {
    std::vector<Event> events;  // in time order; events of the same time in file order
    double last_time = 0.0;     // the time of the last event
    // No monitor is made at time 0, so the desktop starts with its default monitor "main".
    bool default_monitor = true;
};

// Parses the text; on an error gives nothing and sets `error` to "<origin>:<line>: <what>".
// Besides the syntax it checks that every event names a monitor or window that exists at
// its time and that the desktop stays within the bounds above, so that a scenario fails when
// it is read and not halfway through a run. A leading UTF-8 byte-order mark is skipped.
std::optional<Scenario> parse_scenario(std::string_view text, std::string_view origin, std::string& error);
std::optional<Scenario> load_scenario(const std::filesystem::path& path, std::string& error);

}  // namespace sim
