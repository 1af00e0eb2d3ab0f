#include <gtest/gtest.h>

#include <chrono>

#include "fake_desktop.h"
#include "shell/hotkeys.h"
#include "worlds/shell_rows.h"

using namespace std::chrono_literals;
using txtest::FakeInput;

namespace {

constexpr std::uint32_t PLAY_MODS = tx::HOTKEY_CONTROL | tx::HOTKEY_ALT | tx::HOTKEY_SHIFT | tx::HOTKEY_NO_REPEAT;
const tx::Instant T0 = tx::Instant{} + 1000s;
constexpr std::uint64_t TRAY = 0x1234;

std::vector<int> ids(int from, int to) {
    std::vector<int> out;
    for (int id = from; id <= to; ++id) out.push_back(id);
    return out;
}

}  // namespace

// The play keys: digits 1..9 and 0, then F1..F10, all with Ctrl+Alt+Shift and no repeat.
TEST(Hotkeys, PlayCombinations) {
    struct Case { int id; std::uint32_t key; const char* label; };
    const Case cases[] = {{1, 0x31, "Ctrl+Alt+Shift+1"}, {9, 0x39, "Ctrl+Alt+Shift+9"}, {10, 0x30, "Ctrl+Alt+Shift+0"},
                          {11, 0x70, "Ctrl+Alt+Shift+F1"}, {20, 0x79, "Ctrl+Alt+Shift+F10"}};
    for (const Case& c : cases) {
        const tx::HotkeyCombo combo = tx::play_hotkey_combo(c.id);
        EXPECT_EQ(combo.modifiers, PLAY_MODS) << c.id;
        EXPECT_EQ(combo.key, c.key) << c.id;
        EXPECT_EQ(combo.label, c.label) << c.id;
    }
    EXPECT_EQ(tx::play_hotkey_combo(0).key, 0u);
    EXPECT_EQ(tx::play_hotkey_combo(21).key, 0u);
}

// With every key free, one call registers all 21 and the quick menu is Win+J; later calls,
// one every frame, ask the system nothing.
TEST(Hotkeys, FirstCallRegistersEverything) {
    FakeInput input;
    tx::HotkeyRegistry registry;
    tx::QuickMenuLabel label;
    tx::register_hotkeys(input, TRAY, registry, T0, label);
    EXPECT_EQ(input.registered, ids(1, 21));
    EXPECT_EQ(label.get(), "Win+J");
    for (int frame = 1; frame < 200; ++frame) tx::register_hotkeys(input, TRAY, registry, T0 + frame * 16ms, label);
    EXPECT_EQ(input.attempts.size(), 21u);
}

// A key held by another program is retried about once a second, alone, until it is free; a
// clock that reads earlier than the last attempt waits too.
TEST(Hotkeys, MissingKeyRetriedOnceASecond) {
    FakeInput input;
    input.held = {{PLAY_MODS, 0x72}};  // Ctrl+Alt+Shift+F3, id 13
    tx::HotkeyRegistry registry;
    tx::QuickMenuLabel label;
    tx::register_hotkeys(input, TRAY, registry, T0, label);
    EXPECT_FALSE(registry.has(13));
    EXPECT_TRUE(registry.has(12) && registry.has(14) && registry.has(tx::HOTKEY_QUICK_MENU));
    input.attempts.clear();

    tx::register_hotkeys(input, TRAY, registry, T0 + 999ms, label);
    tx::register_hotkeys(input, TRAY, registry, T0 - 5s, label);
    EXPECT_TRUE(input.attempts.empty());

    tx::register_hotkeys(input, TRAY, registry, T0 + 1s, label);
    ASSERT_EQ(input.attempts.size(), 1u);
    EXPECT_EQ(input.attempts[0].first, 13);

    input.held.clear();
    tx::register_hotkeys(input, TRAY, registry, T0 + 1500ms, label);
    EXPECT_FALSE(registry.has(13)) << "within a second of the last attempt";
    tx::register_hotkeys(input, TRAY, registry, T0 + 2s, label);
    EXPECT_TRUE(registry.has(13));
}

// The quick-menu key falls back to Win+Y, then Ctrl+Alt+P; once registered it stays on its
// combination although an earlier one becomes free.
TEST(Hotkeys, QuickMenuFallback) {
    const std::pair<std::uint32_t, std::uint32_t> win_j{tx::HOTKEY_WIN | tx::HOTKEY_NO_REPEAT, 0x4A},
        win_y{tx::HOTKEY_WIN | tx::HOTKEY_NO_REPEAT, 0x59},
        ctrl_alt_p{tx::HOTKEY_CONTROL | tx::HOTKEY_ALT | tx::HOTKEY_NO_REPEAT, 0x50};
    struct Case {
        std::set<std::pair<std::uint32_t, std::uint32_t>> held;
        const char* label;
    };
    const Case cases[] = {{{win_j}, "Win+Y"}, {{win_j, win_y}, "Ctrl+Alt+P"}, {{win_j, win_y, ctrl_alt_p}, ""}};
    for (const Case& c : cases) {
        FakeInput input;
        input.held = c.held;
        tx::HotkeyRegistry registry;
        tx::QuickMenuLabel label;
        tx::register_hotkeys(input, TRAY, registry, T0, label);
        EXPECT_EQ(label.get(), c.label);
        EXPECT_EQ(registry.has(tx::HOTKEY_QUICK_MENU), *c.label != '\0');
    }

    FakeInput input;
    input.held = {win_j};
    tx::HotkeyRegistry registry;
    tx::QuickMenuLabel label;
    tx::register_hotkeys(input, TRAY, registry, T0, label);
    input.held.clear();
    input.attempts.clear();
    tx::register_hotkeys(input, TRAY, registry, T0 + 5s, label);
    EXPECT_TRUE(input.attempts.empty());
    EXPECT_EQ(label.get(), "Win+Y");

    // A later registration after everything was taken keeps the label of the earlier one
    // until it succeeds.
    tx::unregister_hotkeys(input, TRAY, registry);
    input.held = {win_j, win_y, ctrl_alt_p};
    tx::register_hotkeys(input, TRAY, registry, T0 + 10s, label);
    EXPECT_EQ(label.get(), "Win+Y");
    input.held = {win_j};
    tx::register_hotkeys(input, TRAY, registry, T0 + 11s, label);
    EXPECT_EQ(label.get(), "Win+Y");
}

// Shutting down lets go of exactly what is registered, in id order, and leaves nothing behind.
TEST(Hotkeys, UnregisterEmptiesTheRegistry) {
    FakeInput input;
    input.held = {{PLAY_MODS, 0x33}};  // id 3
    tx::HotkeyRegistry registry;
    tx::QuickMenuLabel label;
    tx::register_hotkeys(input, TRAY, registry, T0, label);
    tx::unregister_hotkeys(input, TRAY, registry);
    std::vector<int> expected = ids(1, 21);
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(input.unregistered, expected);
    EXPECT_EQ(registry.registered, 0u);
    input.unregistered.clear();
    tx::unregister_hotkeys(input, TRAY, registry);
    EXPECT_TRUE(input.unregistered.empty());
}

// The verdel map: hotkey 7 is "Dog chases cat" (play 8) and hotkey 10 "Surprise me!" (play 7);
// the F keys and the quick-menu id start no play; the labels are the inverse map.
TEST(Hotkeys, VerdelTable) {
    const tx::HotkeyTable table = tx::hotkey_table(verdel::SHELL);
    const int plays[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 7};
    for (int id = 1; id <= 10; ++id) EXPECT_EQ(tx::play_for_hotkey(table, 0, id), plays[id - 1]) << id;
    for (int id : {0, 11, 15, 20, 21, -1}) EXPECT_FALSE(tx::play_for_hotkey(table, 0, id)) << id;

    struct Case { std::uint8_t play; const char* label; };
    const Case labels[] = {{1, "Ctrl+Alt+Shift+1"}, {6, "Ctrl+Alt+Shift+6"}, {7, "Ctrl+Alt+Shift+0"},
                           {8, "Ctrl+Alt+Shift+7"}, {10, "Ctrl+Alt+Shift+9"}, {11, ""}, {0, ""}, {200, ""}};
    for (const Case& c : labels) EXPECT_EQ(tx::play_hotkey_label(table, 0, c.play), c.label) << int(c.play);
}

// Another world's table with F keys and holes: a world only adds its table.
TEST(Hotkeys, TablesWithFunctionKeys) {
    // Twelve plays over the digits and F1, F2, with hotkey 5 unused.
    const tx::HotkeyRow rows[] = {{1, 1}, {2, 2}, {3, 4}, {4, 6}, {6, 10}, {7, 7},
                                  {8, 8}, {9, 9}, {10, 3}, {11, 12}, {12, 11}};
    const tx::HotkeyTable table{rows};
    EXPECT_FALSE(tx::play_for_hotkey(table, 0, 5));
    EXPECT_EQ(tx::play_for_hotkey(table, 0, 11), 12);
    EXPECT_FALSE(tx::play_for_hotkey(table, 0, 13));
    EXPECT_EQ(tx::play_hotkey_label(table, 0, 11), "Ctrl+Alt+Shift+F2");
    EXPECT_EQ(tx::play_hotkey_label(table, 0, 12), "Ctrl+Alt+Shift+F1");
    EXPECT_EQ(tx::play_hotkey_label(table, 0, 3), "Ctrl+Alt+Shift+0");
    EXPECT_EQ(tx::play_hotkey_label(table, 0, 5), "");
}

namespace {

// The key label of a hotkey slot (slot = hotkey id - 1), as the worlds' own tables give them.
std::string slot_label(int slot) { return std::string(tx::play_hotkey_combo(slot + 1).label); }

}  // namespace

// Every world's map from hotkey id to play in each of its modes: a wrong mode mask lets a key
// start another season's or another hour's play.
TEST(Hotkeys, EveryWorldsPlaysByMode) {
    struct Case {
        tx::WorldKind world;
        std::uint8_t mode;
        std::vector<int> plays;  // by hotkey id 1..20, 0 none
    };
    const Case cases[] = {
        {tx::WorldKind::Verdel, 0, {1, 2, 3, 4, 5, 6, 8, 9, 10, 7}},
        {tx::WorldKind::Fernith, 0, {1, 2, 4, 6, 5, 10, 7, 8, 9, 3, 12, 11}},
        {tx::WorldKind::Cindral, 0, {1, 2, 3, 4, 5, 6, 16, 12, 13, 15, 14, 8, 9, 10, 7}},
        {tx::WorldKind::Snowleaf, snowleaf::WINTER, {1, 2, 3, 7, 4, 14, 15, 0, 6, 9}},
        {tx::WorldKind::Snowleaf, snowleaf::AUTUMN, {1, 2, 10, 11, 4, 12, 13, 7, 6, 9}},
        {tx::WorldKind::Petalune, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 12, 11}},
        {tx::WorldKind::Dustmere, dustmere::NIGHT, {5, 15, 6, 7, 16, 17, 8, 9, 10, 12, 4, 3, 2, 1, 13, 14, 18, 11, 10}},
        {tx::WorldKind::Dustmere, dustmere::DAY, {5, 15, 6, 7, 16, 17, 8, 9, 11, 12, 4, 3, 2, 1, 13, 14, 18, 11, 10}},
        {tx::WorldKind::Dustmere, dustmere::BETWEEN, {5, 15, 6, 7, 16, 17, 8, 9, 11, 12, 4, 3, 2, 1, 13, 14, 18, 11, 10}},
    };
    for (const Case& c : cases) {
        const tx::HotkeyTable table = tx::hotkey_table(tx::shell_row(c.world));
        for (int id = 1; id <= tx::HOTKEY_QUICK_MENU; ++id) {
            const int want = id <= static_cast<int>(c.plays.size()) ? c.plays[static_cast<std::size_t>(id - 1)] : 0;
            EXPECT_EQ(tx::play_for_hotkey(table, c.mode, id).value_or(0), want)
                << tx::world_row(c.world).id << " mode " << int(c.mode) << " hotkey " << id;
        }
    }
}

// The one label rule reproduces each world's own label table: fernith's and cindral's slot
// tables, snowleaf's table with play 7 by season, petalune's inverse and dustmere's keys,
// where "High noon" and "Campfire" show F8 and F9 although Ctrl+Alt+Shift+9 starts one of them.
TEST(Hotkeys, EveryWorldsLabels) {
    struct Case {
        tx::WorldKind world;
        std::uint8_t mode;
        std::vector<std::string> labels;  // by play 1.., "" none
    };
    auto slots = [](std::initializer_list<int> s) {
        std::vector<std::string> out;
        for (int slot : s) out.push_back(slot < 0 ? std::string() : slot_label(slot));
        return out;
    };
    const Case cases[] = {
        {tx::WorldKind::Verdel, 0, slots({0, 1, 2, 3, 4, 5, 9, 6, 7, 8, -1, -1})},
        {tx::WorldKind::Fernith, 0, slots({0, 1, 9, 2, 4, 3, 6, 7, 8, 5, 11, 10, -1})},
        {tx::WorldKind::Cindral, 0, slots({0, 1, 2, 3, 4, 5, 14, 11, 12, 13, -1, 7, 8, 10, 9, 6, -1})},
        {tx::WorldKind::Snowleaf, snowleaf::WINTER, slots({0, 1, 2, 4, -1, 8, 3, -1, 9, 2, 3, 5, 6, 5, 6, -1})},
        {tx::WorldKind::Snowleaf, snowleaf::AUTUMN, slots({0, 1, 2, 4, -1, 8, 7, -1, 9, 2, 3, 5, 6, 5, 6, -1})},
        {tx::WorldKind::Petalune, 0, slots({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 11, 10, -1})},
        {tx::WorldKind::Dustmere, dustmere::NIGHT,
         slots({13, 12, 11, 10, 0, 2, 3, 6, 7, 18, 17, 9, 14, 15, 1, 4, 5, 16, -1})},
        {tx::WorldKind::Dustmere, dustmere::DAY,
         slots({13, 12, 11, 10, 0, 2, 3, 6, 7, 18, 17, 9, 14, 15, 1, 4, 5, 16, -1})},
    };
    for (const Case& c : cases) {
        const tx::HotkeyTable table = tx::hotkey_table(tx::shell_row(c.world));
        for (std::size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(tx::play_hotkey_label(table, c.mode, static_cast<std::uint8_t>(i + 1)), c.labels[i])
                << tx::world_row(c.world).id << " mode " << int(c.mode) << " play " << i + 1;
    }
}
