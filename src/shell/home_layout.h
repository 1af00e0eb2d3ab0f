// Where everything of the home window and the help box lies, in client pixels, apart from
// the GDI that paints it: the header, the tabs, the scrolling panel's rows with their
// switches, value boxes and buttons, the bottom bar, the clickable rectangles and the scroll
// limit of a page; the toast overlay at a moment; what a click or a wheel turn does; the help
// box's measures and place. Every size is in DIPs and becomes round(value x scale) pixels,
// each value on its own, so that the window looks alike at every scale.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/monitor.h"
#include "shell/home_model.h"

namespace tx {

// Text measured by the window's fonts: the height in pixels of the text wrapped within
// `width` pixels in the body font.
using MeasureText = std::function<std::int32_t(std::string_view text, std::int32_t width)>;

// A place for text: its top-left and the width it may take.
struct TextSpot {
    std::int32_t x = 0, y = 0, width = 0;
};

// A switch: its track (a pill) and the round knob, at the left end when off, the right when on.
struct ToggleShape {
    RectI track;
    RectI knob;
    bool on = false;
};
ToggleShape toggle_shape(std::int32_t x, std::int32_t y, bool on, float scale);

enum class HomeRowKind : std::uint8_t { Toggle, Choice, Command, Play };

// One row of the panel as painted. Texts are the page's (a command row's without its trailing
// dots); which parts a row has follows its kind.
struct HomeRowShape {
    HomeRowKind kind = HomeRowKind::Toggle;
    RectI row;                    // CX..CR, the row's height (may reach outside the panel)
    bool separator = false;       // a line along the row's top (Settings, every row but the first)
    std::string label;
    TextSpot label_at;
    ToggleShape toggle;           // Toggle
    RectI box;                    // Choice: the value box; Command: "Run"; Play: "Play"
    std::string value;            // Choice: the value; Play: "press ..." (empty without hotkey)
    TextSpot value_at;            // Choice: the value; Play: the hotkey line
    std::array<PointI, 3> chevron{};  // Choice
};

// What a page is drawn from beside the page model.
struct HomeView {
    std::int32_t width = 0, height = 0;  // client pixels
    float scale = 1.0f;
    std::uint8_t page = 1;               // 0 Plays, 1 Settings
    std::int32_t scroll = 0;             // pixels
    bool started = false;
    bool show_at_launch = true;
    std::string_view tagline{};
    std::string quick_hotkey{};          // the quick menu's hotkey label, empty when none
};

struct HomeLayout {
    RectI header;                  // the picture or gradient
    RectI header_dim;              // its bottom 170 DIPs, darkened over a picture
    PointI icon;
    std::int32_t icon_size = 0;
    TextSpot name, tagline;
    std::array<RectI, 2> tabs{};   // Plays, Settings (pills)
    TextSpot note;
    std::string note_text;
    RectI panel;
    std::int32_t panel_corner = 0;
    std::int32_t content_top = 0, content_bottom = 0;  // the panel's clip
    std::vector<HomeRowShape> rows;
    ToggleShape launch_toggle;
    TextSpot launch_text;
    RectI start_button;
    std::string_view start_label;  // "Start" or "Done"
    std::int32_t corner_button = 0, corner_box = 0;
    std::vector<HitRect> hits;     // tabs, rows (cut to the panel), bottom bar: in that order
    std::int32_t max_scroll = 0;
};

inline constexpr std::string_view SHOW_AT_LAUNCH_TEXT = "Show this window when the app opens";
inline constexpr std::string_view SETTINGS_NOTE = "Also in the app's icon near the clock.";

// The Plays page's note: the quick menu's hotkey with its "+" spaced out, or how to press it
// when it has no label.
std::string plays_note(std::string_view quick_hotkey);
// A hotkey label as the page shows it: "Ctrl+Alt+Shift+1" becomes "Ctrl + Alt + Shift + 1".
std::string spaced_hotkey(std::string_view label);

HomeLayout layout_home_page(const HomePage& page, const HomeView& view, const MeasureText& measure);

// The wheel: scroll - delta / 3 (truncated; a notch of 120 moves 40 pixels) within 0..max.
std::int32_t wheel_scroll(std::int32_t scroll, std::int32_t delta, std::int32_t max_scroll);

// What a click does.
enum class HomeActionKind : std::uint8_t {
    None,          // outside every rectangle, during a toast
    Tab,           // `tab` shown, scroll back to 0
    Command,       // `command` run as the tray menu runs it, the page rebuilt
    Choice,        // the submenu at `position` popped up at the click
    ShowAtLaunch,  // the switch flipped and the marker written
    Start,         // the "Starting ..." toast, the world starts at its end
    Done,          // the window hidden (the world runs)
};
struct HomeAction {
    HomeActionKind kind = HomeActionKind::None;
    std::uint8_t tab = 0;
    std::uint32_t position = 0;
    std::uint64_t command = 0;
};
HomeAction home_click(std::span<const HitRect> hits, std::int32_t x, std::int32_t y, bool toast_shown, bool started);

// The toast overlay at t seconds: where its parts lie, the progress bar's fill and the
// overlay's alpha (0: not drawn).
struct ToastLayout {
    RectI icon;          // pulsing gently
    RectI name;
    RectI track, fill;   // the progress bar
    RectI text;
    std::int32_t bar_corner = 0;
    int alpha = 255;
};
ToastLayout toast_layout(const Toast& toast, double t, std::int32_t width, std::int32_t height, float scale);

// What a tick of the home timer does with the toast.
enum class ToastTick : std::uint8_t {
    Nothing,     // no toast: no repaint
    Repaint,     // the toast runs
    Ended,       // removed: repaint the page without it
    StartWorld,  // removed, and the world starts: the window hides, no repaint
};
ToastTick toast_tick(const Toast* toast, double t);

// The help box's measures at a scale, given the title's and the body's measured heights.
inline constexpr float HELP_WIDTH = 360.0f;       // DIPs
inline constexpr float HELP_TEXT_WIDTH = 308.0f;  // DIPs, for measuring
struct HelpBoxLayout {
    std::int32_t width = 0, height = 0;
    RectI icon;
    RectI title, body;
    RectI button;
    std::int32_t button_corner = 0;
};
HelpBoxLayout help_box_layout(float scale, std::int32_t title_height, std::int32_t body_height);

// The help box's top-left: centred on the anchor but not left of its left edge nor above its top.
PointI help_box_position(const RectI& anchor, std::int32_t width, std::int32_t height);

}  // namespace tx
