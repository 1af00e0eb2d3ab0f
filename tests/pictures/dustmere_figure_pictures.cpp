// The town's figures kept at 1 DIP a pixel in tests/data/dustmere and compared with a
// tolerance: a moved, missing or recoloured limb, hat or horse moves many pixels.
#include <gtest/gtest.h>

#include "kept_pictures.h"
#include "worlds/dustmere/figures.h"
#include "worlds/dustmere/world.h"

namespace {

using namespace dustmere;

// A little group of the town's figures kept at 1 DIP a pixel: a sheriff, a gunman firing, a
// fallen man, a face-on turn, a rider, a coach horse and a bison.
Mesh kept_group(float hour) {
    const SkyLight l = frame_light(hour, 0.0f).sky;
    Mesh m;
    Pen pen{m, 0.0f};
    PersonPose p;
    p.hat_on = 1;
    p.anim_time = 1.0;
    draw_person(pen, 30, 100, 1, PERSON_SCALE, p, Role::Sheriff, l, 1.0f);
    PersonPose fire = p;
    fire.aim = 1.0f;
    fire.flash = 0.7f;
    draw_person(pen, 60, 100, 1, PERSON_SCALE, fire, Role::OneEye, l, 1.0f);
    PersonPose fallen = p;
    fallen.fall = 1.0f;
    draw_person(pen, 140, 100, -1, PERSON_SCALE, fallen, Role::Vaquero, l, 1.0f);
    draw_person_front(m, 0.0f, 175, 100, PERSON_SCALE, p, Role::Gambler, l.night, l.warmth, 1.0f);
    HorsePose h;
    h.time = 1.0;
    h.speed = 90.0f;
    h.phase = 0.2f;
    const Vec2 saddle = draw_horse(m, 0.0f, 230, 100, 1, HORSE_DRAW_SCALE, h, horse_coat(5), Tack::Saddle, l.night, l.warmth);
    PersonPose rider;
    rider.sit = rider.reins = rider.astride = 1.0f;
    rider.hat_on = 1;
    draw_person(pen, saddle.x, saddle.y + 13.9104f - 5.0f, 1, PERSON_SCALE, rider, Role::Barkeep, l, 1.0f);
    draw_horse(m, 0.0f, 300, 100, -1, HORSE_DRAW_SCALE, HorsePose{}, horse_coat(1), Tack::Harness, l.night, l.warmth);
    draw_bison(m, 0.0f, 380, 100, 1, 1.0f, 0.3f, 60.0f, 1.0, 0.5f, l.night, l.warmth);
    return m;
}

}  // namespace

TEST(DustmereFigurePictures, KeptGroup) {
    for (const auto& [hour, name] : {std::pair{12.0f, "figures-noon"}, std::pair{23.0f, "figures-night"}})
        kept::compare_with_kept("dustmere", name, kept::over_grey(kept_group(hour), 460, 110, 1.0f));
}
