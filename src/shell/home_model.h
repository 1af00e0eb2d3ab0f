// The home window's model: the page derived from the tray menu (so every world's home window
// shows exactly its menu's plays and settings, and a click runs the same command id), the
// clickable rectangles of the last paint, the toast's timing, the window's scale and the
// home marker that decides whether the window opens at start.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/hotkeys.h"
#include "shell/menu_model.h"

namespace tx {

struct ChoiceRow {
    std::string label;
    std::uint32_t position = 0;  // of the submenu in the tray menu
    std::string value;           // the checked entry's text; "-" when none is checked
};
struct ToggleRow {
    std::string label;
    std::uint64_t command = 0;
    bool checked = false;
};
struct CommandRow {
    std::string label;
    std::uint64_t command = 0;
};
struct PlayTile {
    std::string text;    // without trailing "…"
    std::string hotkey;  // the label of its hotkey, empty when it has none
    std::uint32_t command = 0;
};

// Each list in the order of the tray menu.
struct HomePage {
    std::vector<ChoiceRow> choices;
    std::vector<ToggleRow> toggles;
    std::vector<CommandRow> commands;
    std::vector<PlayTile> tiles;
};

// How a plain menu item joins the page, by its text in lower case: "quit", "introduction"
// and "status" are left out; "blow", "mow", "cool", "new era", "how to", "meet " and "fit "
// begin a command row; every other text is a toggle.
enum class HomeItemClass : std::uint8_t { LeftOut, Command, Toggle };
HomeItemClass classify_menu_text(std::string_view text);

// The page of a tray menu: the "Play" submenu's commands as tiles (play number = id - base,
// 0 below it, labelled by the hotkeys in the mode), every other submenu as a choice row, and
// every plain item with an id by its text. Separators, grey lines and empty texts are left out.
HomePage build_home_page(const Menu& menu, std::uint32_t play_id_base, const HotkeyTable& hotkeys, std::uint8_t mode);

// The text without its trailing "…" (U+2026), however many.
std::string_view without_trailing_ellipses(std::string_view text);

// A command row's button label: also without trailing "..." groups after the "…".
std::string_view command_row_label(std::string_view text);

// The page the window opens on: the Plays page (0) once the world runs, else Settings (1).
constexpr std::uint8_t home_page_on_open(bool started) { return started ? 0 : 1; }

enum class HitKind : std::uint8_t {
    Tab,           // `tab`: 0 Plays, 1 Settings
    Command,       // a toggle row, a "Run" button, a "Play" button: `command`
    Choice,        // a choice row's value box: `position`
    ShowAtLaunch,  // the show-at-launch switch with its text
    StartDone,     // the Start/Done button
};

// A clickable rectangle of the last paint, client pixels; inside when left <= x < right and
// top <= y < bottom.
struct HitRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    HitKind kind = HitKind::Tab;
    std::uint8_t tab = 0;
    std::uint32_t position = 0;
    std::uint64_t command = 0;
};

// The rectangle a click hits: the last one made that contains the point.
std::optional<HitRect> hit_at(std::span<const HitRect> rects, std::int32_t x, std::int32_t y);

// The toast: the page is covered for duration + 0.45 s; a plain toast holds for duration +
// 0.15 s and fades over 0.3 s, a starting toast stays opaque to its end (then the world starts).
inline constexpr float TOAST_DURATION = 0.7f;
inline constexpr float TOAST_HOLD = 0.15f;
inline constexpr float TOAST_FADE = 0.3f;
struct Toast {
    std::string text;
    double started_at = 0.0;  // s, monotonic
    float duration = TOAST_DURATION;
    bool start_when_done = false;
};
// The progress bar's fill, 0..1, t seconds into the toast (eased).
float toast_progress(const Toast& toast, double t);
// The overlay's constant alpha, 0..255.
int toast_alpha(const Toast& toast, double t);
// Whether the toast is over and is removed.
bool toast_finished(const Toast& toast, double t);

// The home window's DIP factor: the window's DPI over 96 (at least 1), lowered to fit 740
// DIPs into the work area's height less 60 DIPs, but never below 0.6.
float home_scale(std::uint32_t dpi, std::int32_t work_area_height);

inline constexpr std::int32_t HOME_CLIENT_WIDTH = 520;   // DIPs
inline constexpr std::int32_t HOME_CLIENT_HEIGHT = 740;  // DIPs

}  // namespace tx
