// Every world's play table against what is made of it: the core's table, the "Play" submenu,
// the hotkeys, the commands and auto-play.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <span>
#include <string>

#include "app/world_dispatch.h"
#include "shell/commands.h"
#include "shell/hotkeys.h"
#include "support/settings_file.h"
#include "worlds/shell_rows.h"

namespace {

// The menu, the hotkeys and the commands name the plays of the table and no other: catches a
// hotkey that starts another play than the one its row (and so the label beside the menu
// item) names, two plays on one key in one mode, an item whose text is not its play's, a
// command that starts nothing and a play that no command starts.
struct MadeFromTheTable {
    template <class W>
    void operator()() const {
        const tx::ShellRow& row = tx::shell_row(W::ROW.kind);
        const std::span<const tx::PlayDef> defs = row.play_defs;
        ASSERT_FALSE(defs.empty());
        const auto infos = W::play_table();
        ASSERT_EQ(infos.size(), defs.size());
        for (std::size_t i = 0; i < defs.size(); ++i) {
            EXPECT_EQ(infos[i].id, defs[i].id);
            EXPECT_EQ(infos[i].autoplay, defs[i].weight > 0) << "play " << int(defs[i].id);
            EXPECT_EQ(infos[i].needs, defs[i].needs) << "play " << int(defs[i].id);
        }
        const tx::HotkeyTable keys = tx::hotkey_table(row);
        for (std::uint8_t mode = 0; mode < row.mode.count; ++mode) {
            SCOPED_TRACE("mode " + std::to_string(mode));
            std::array<std::uint8_t, tx::PLAY_HOTKEY_COUNT + 1> owner{};
            for (const tx::PlayDef& p : defs)
                for (const std::uint8_t key : {p.key, p.mode_keys[mode]}) {
                    if (key == 0) continue;
                    ASSERT_LE(key, tx::PLAY_HOTKEY_COUNT) << "play " << int(p.id);
                    EXPECT_TRUE(owner[key] == 0 || owner[key] == p.id) << "key " << int(key) << " on two plays";
                    owner[key] = p.id;
                }
            for (int id = 1; id <= tx::PLAY_HOTKEY_COUNT; ++id)
                EXPECT_EQ(tx::play_for_hotkey(keys, mode, id).value_or(0), owner[static_cast<std::size_t>(id)])
                    << "hotkey " << id;
            for (const tx::PlayRow& item : row.plays) {
                if (!tx::in_mode(item.modes, mode)) continue;
                const tx::PlayDef* p = tx::find_play(defs, item.play);
                ASSERT_NE(p, nullptr) << item.text;
                EXPECT_EQ(item.text, p->label_in(mode));
                const std::string label = tx::play_hotkey_label(keys, mode, item.play);
                for (int id = 1; id <= tx::PLAY_HOTKEY_COUNT; ++id) {
                    if (tx::play_hotkey_combo(id).label != label) continue;
                    EXPECT_EQ(tx::play_for_hotkey(keys, mode, id).value_or(0), item.play)
                        << "\"" << item.text << "\" shows " << label;
                }
            }
        }
        for (std::uint32_t id = 0; id < 1000; ++id) {
            const auto c = tx::find_command(row, id);
            if (!c || c->kind != tx::CommandKind::Play) continue;
            EXPECT_NE(tx::find_play(defs, id - row.play_id_base), nullptr) << "command " << id << " starts nothing";
        }
        for (const tx::PlayDef& p : defs) {
            const auto c = tx::find_command(row, row.play_id_base + p.id);
            EXPECT_TRUE(c && c->kind == tx::CommandKind::Play) << "no command starts play " << int(p.id);
        }
    }
    void missing(tx::WorldKind) const {}
};

// A world lived ten minutes with auto-play on, the user away and a pick due every second, by
// day and by night, in July and in December, picks only plays of weight above 0 and, between
// them, every one of them: catches a world whose own test leaves a play out for good, one that picks from a
// list of its own and a table weight that auto-play never honours.
struct AutoPlayPicksTheTable {
    template <class W>
    void operator()() const {
        const tx::ShellRow& row = tx::shell_row(W::ROW.kind);
        std::set<int> want, seen;
        for (const tx::PlayDef& p : row.play_defs)
            if (p.weight > 0) want.insert(p.id);
        for (const auto& [month, hour] : {std::pair{7, 13.0f}, {7, 23.0f}, {12, 13.0f}, {12, 23.0f}}) {
            W w = W::create(1920.0f, 1080.0f, 7u + month + static_cast<unsigned>(hour));
            const tx::WindowRect windows[] = {{1, 200, 500, 700, 400}, {2, 1000, 300, 600, 500}};
            w.set_windows(windows);
            tx::set_ground(w, 1040.0f);
            w.relayout();
            tx::FrameInputs in;
            in.settings = tx::default_settings(W::ROW.settings);
            in.autoplay = true;
            in.month = static_cast<std::uint8_t>(month);
            in.hour = hour;
            in.idle_secs = 600.0f;
            for (int frame = 0; frame < 6000; ++frame) {
                if (frame % 10 == 0) {
                    tx::set_inputs(w, in);
                    w.autoplay.timer = 0.0f;
                }
                w.step(0.1f);
                if (w.autoplay.last != 0) {
                    EXPECT_TRUE(want.count(w.autoplay.last)) << "auto-play started play " << int(w.autoplay.last);
                    seen.insert(w.autoplay.last);
                }
                w.autoplay.last = 0;
            }
        }
        EXPECT_EQ(seen, want);
    }
    void missing(tx::WorldKind) const {}
};

}  // namespace

TEST(Plays, EveryWorldsMenuHotkeysAndCommandsAreItsTable) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        SCOPED_TRACE(std::string(row.id));
        tx::visit_world(row.kind, MadeFromTheTable{});
    }
}

TEST(Plays, EveryWorldsAutoPlayPicksExactlyItsTable) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        SCOPED_TRACE(std::string(row.id));
        tx::visit_world(row.kind, AutoPlayPicksTheTable{});
    }
}
