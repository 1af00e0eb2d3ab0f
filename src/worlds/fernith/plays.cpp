// The twelve plays.
#include <iterator>

#include "worlds/fernith/world.h"

namespace fernith {

std::span<const tx::PlayInfo> World::play_table() {
    static constexpr tx::PlayInfo PLAYS[] = {
        {play_id(Play::TossFerns), true, tx::NEEDS_NOTHING},
        {play_id(Play::DropMeat), true, tx::NEEDS_NOTHING},
        {play_id(Play::CallMeteor), false, tx::NEEDS_CALM},
        {play_id(Play::TRexRoars), true, tx::NEEDS_ROOM | tx::NEEDS_HEADROOM},
        {play_id(Play::Stampede), true, tx::NEEDS_NOTHING},
        {play_id(Play::TRexVsTriceratops), true, tx::NEEDS_ROOM | tx::NEEDS_HEADROOM},
        {play_id(Play::LayClutch), true, tx::NEEDS_ROOM | tx::NEEDS_HEADROOM},
        {play_id(Play::HatchEggs), false, tx::NEEDS_SUBJECT},
        {play_id(Play::Storm), true, tx::NEEDS_NOTHING},
        {play_id(Play::PteranodonFlyover), true, tx::NEEDS_HEADROOM},
        {play_id(Play::SurpriseMe), false, tx::NEEDS_NOTHING},
        {play_id(Play::NewEra), false, tx::NEEDS_NOTHING},
    };
    return PLAYS;
}

bool World::play(std::uint32_t) { return true; }

void World::new_era() {}

}  // namespace fernith
