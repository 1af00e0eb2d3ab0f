// One world at a time: the mutex's name, the classes a starting world asks to quit, the order
// of the watch over worlds that do not quit against a world's own watchdog, and the balloon's
// texts with their limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/single_world.h"
#include "support/utf.h"
#include "worlds/registry.h"

// Catches a world that asks itself to quit, one that forgets another world, and an order that
// is not the one the worlds agree on.
TEST(SingleWorld, NamesAndTheOtherWorlds) {
    EXPECT_EQ(tx::single_world_mutex_name("VerdelTray"), "Local\\Tessellux.VerdelTray");
    const std::vector<std::string_view> others = tx::other_tray_classes(tx::QUIT_ORDER, "VerdelTray");
    EXPECT_EQ(others, (std::vector<std::string_view>{"CindralTray", "FernithTray", "DustmereTray", "SnowleafTray",
                                                     "PetaluneTray"}));
    EXPECT_EQ(tx::other_tray_classes(tx::QUIT_ORDER, "DustmereTray").size(), tx::WORLD_COUNT - 1);
    EXPECT_EQ(tx::other_tray_classes(tx::QUIT_ORDER, "NoSuchTray").size(), tx::WORLD_COUNT);
}

// Catches a watch over a stopped world that cuts it off before its own exit watchdog could
// end it in order (its gardens and the user's wallpaper on the way out).
TEST(SingleWorld, AStoppedWorldGetsItsOrderlyExitFirst) {
    EXPECT_GE(tx::STRAGGLER_CHECKS * tx::STRAGGLER_PAUSE_MS, 7000);
    EXPECT_GT(tx::STRAGGLER_CHECKS * tx::STRAGGLER_PAUSE_MS, tx::EXIT_WATCHDOG_MS);
    EXPECT_EQ(tx::HANDOVER_TRIES * tx::HANDOVER_PAUSE_MS, 4000);
}

// Catches a title that passes the system's 63 units, a cut in the middle of a surrogate pair,
// and a text that does not fit its 255.
TEST(SingleWorld, TheStillPlayingBalloon) {
    EXPECT_EQ(tx::utf16_to_utf8(tx::still_playing_title("Verdel")), "Verdel is still playing");
    const std::string sixty(60, 'N');
    const std::u16string title = tx::still_playing_title(sixty);
    EXPECT_EQ(title.size(), 63u);
    EXPECT_EQ(tx::utf16_to_utf8(title), sixty + " is");
    // 62 units, then a character of two units: it goes whole, so 62 remain.
    const std::string emoji = std::string(62, 'a') + "\xF0\x9F\x8C\xB1";
    EXPECT_EQ(tx::utf16_cut(emoji, 63).size(), 62u);
    EXPECT_EQ(tx::utf16_cut(emoji, 64).size(), 64u);
    const std::u16string text = tx::still_playing_text();
    EXPECT_LE(text.size(), tx::BALLOON_TEXT_UNITS);
    EXPECT_EQ(tx::utf16_to_utf8(text),
              "It keeps running in the background. To quit it, right-click its icon near the clock (it may be under "
              "the ^ arrow) and choose Quit.");
}
