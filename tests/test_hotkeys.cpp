#include <gtest/gtest.h>

#include <chrono>

#include "fake_desktop.h"
#include "shell/hotkeys.h"
#include "worlds/verdel/row.h"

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
    const int plays[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 7};
    for (int id = 1; id <= 10; ++id) EXPECT_EQ(tx::play_for_hotkey(tx::HotkeyTable{verdel::ROW.hotkey_plays}, id), plays[id - 1]) << id;
    for (int id : {0, 11, 15, 20, 21, -1}) EXPECT_FALSE(tx::play_for_hotkey(tx::HotkeyTable{verdel::ROW.hotkey_plays}, id)) << id;

    struct Case { std::uint8_t play; const char* label; };
    const Case labels[] = {{1, "Ctrl+Alt+Shift+1"}, {6, "Ctrl+Alt+Shift+6"}, {7, "Ctrl+Alt+Shift+0"},
                           {8, "Ctrl+Alt+Shift+7"}, {10, "Ctrl+Alt+Shift+9"}, {11, ""}, {0, ""}, {200, ""}};
    for (const Case& c : labels) EXPECT_EQ(tx::play_hotkey_label(tx::HotkeyTable{verdel::ROW.hotkey_plays}, c.play), c.label) << int(c.play);
}

// Another world's table with F keys and holes: a world only adds its table.
TEST(Hotkeys, TablesWithFunctionKeys) {
    // Twelve plays over the digits and F1, F2, with hotkey 5 unused.
    const std::uint8_t plays[] = {1, 2, 4, 6, 0, 10, 7, 8, 9, 3, 12, 11};
    const tx::HotkeyTable table{plays};
    EXPECT_FALSE(tx::play_for_hotkey(table, 5));
    EXPECT_EQ(tx::play_for_hotkey(table, 11), 12);
    EXPECT_FALSE(tx::play_for_hotkey(table, 13));
    EXPECT_EQ(tx::play_hotkey_label(table, 11), "Ctrl+Alt+Shift+F2");
    EXPECT_EQ(tx::play_hotkey_label(table, 12), "Ctrl+Alt+Shift+F1");
    EXPECT_EQ(tx::play_hotkey_label(table, 3), "Ctrl+Alt+Shift+0");
    EXPECT_EQ(tx::play_hotkey_label(table, 5), "");
}
