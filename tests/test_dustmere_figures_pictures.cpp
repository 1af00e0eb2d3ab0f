// Pictures of the town's figures, left in the build folder for a reviewer to open: every kind
// of townsperson in every pose in both facings, horses in every gait, coat and tack, the bison,
// by day and at night; and a few kept at low resolution, compared with a tolerance.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dustmere_draw_helpers.h"
#include "kept_pictures.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "worlds/dustmere/figures.h"
#include "worlds/dustmere/world.h"

namespace {

using namespace dustmere;
using dustmere_draw_test::picture;

// A pose by name, for the rows of the people's sheet.
struct Posed {
    const char* name;
    PersonPose pose;
    bool front = false;
};

std::vector<Posed> person_poses() {
    std::vector<Posed> rows;
    PersonPose p;
    p.hat_on = 1;
    p.anim_time = 3.0;
    rows.push_back({"rest", p});
    PersonPose walk = p;
    walk.walk_speed = 60.0f;
    walk.walk_phase = 0.25f;
    rows.push_back({"walk", walk});
    PersonPose ready = p;
    ready.ready = 1.0f;
    ready.scowl = 1.0f;
    ready.sweat = 1.0f;
    ready.tremble = 1.0f;
    rows.push_back({"ready", ready});
    PersonPose aim = p;
    aim.aim = 1.0f;
    aim.flash = 0.8f;
    aim.recoil = 0.3f;
    aim.gaze = 1.0f;
    rows.push_back({"fire", aim});
    PersonPose falling = p;
    falling.fall = 0.5f;
    falling.hat_on = 0;
    rows.push_back({"falling", falling});
    PersonPose fallen = p;
    fallen.fall = 1.0f;
    fallen.hat_on = 0;
    rows.push_back({"fallen", fallen});
    PersonPose bench = p;
    bench.sit = 1.0f;
    bench.reins = 1.0f;
    rows.push_back({"bench", bench});
    PersonPose astride = bench;
    astride.astride = 1.0f;
    rows.push_back({"astride", astride});
    PersonPose tip = p;
    tip.tip_hat = 1.0f;
    tip.blink = 1;
    rows.push_back({"tip hat", tip});
    PersonPose up = p;
    up.hands_up = 1.0f;
    up.bob = 1.0f;
    rows.push_back({"hands up", up});
    rows.push_back({"front", p, true});
    PersonPose bare = p;
    bare.hat_on = 0;
    bare.blink = 1;
    rows.push_back({"front bare", bare, true});
    return rows;
}

std::vector<HorsePose> horse_gaits() {
    std::vector<HorsePose> rows;
    HorsePose h;
    h.time = 2.0;
    rows.push_back(h);  // standing
    for (const float speed : {30.0f, 90.0f, 220.0f}) {
        HorsePose g = h;
        g.speed = speed;
        g.phase = 0.3f;
        rows.push_back(g);
    }
    HorsePose rear = h;
    rear.rear = 0.7f;
    rows.push_back(rear);
    HorsePose buck = h;
    buck.buck = 1.0f;
    rows.push_back(buck);
    HorsePose paw = h;
    paw.paw = 1.0f;
    paw.time = 0.2;
    rows.push_back(paw);
    HorsePose graze = h;
    graze.head_low = 1.0f;
    graze.eyes_shut = 1.0f;
    rows.push_back(graze);
    HorsePose kneel = h;
    kneel.lie = 0.5f;
    rows.push_back(kneel);
    HorsePose lying = h;
    lying.lie = 1.0f;
    rows.push_back(lying);
    return rows;
}

// Every figure of the town at one hour, 1 DIP to a pixel: the people's grid (a row a pose, a
// column a kind 0..9, facing right then left), the horses (a row a gait, a column a coat, the
// tack cycling) and bison below.
Mesh figures_sheet(float hour) {
    const SkyLight l = frame_light(hour, 0.0f).sky;
    Mesh m;
    Pen pen{m, 0.0f};
    const std::vector<Posed> poses = person_poses();
    for (std::size_t r = 0; r < poses.size(); ++r) {
        const float y = 80.0f + 62.0f * static_cast<float>(r);
        for (int facing = 0; facing < 2; ++facing)
            for (int kind = 0; kind < 10; ++kind) {
                const float x = 40.0f + 44.0f * static_cast<float>(kind) + 460.0f * static_cast<float>(facing);
                const Role k = role_of(static_cast<std::uint8_t>(kind));
                if (poses[r].front)
                    draw_person_front(m, 0.0f, x, y, PERSON_SCALE, poses[r].pose, k, l.night, l.warmth, 1.0f);
                else
                    draw_person(pen, x, y, facing == 0 ? 1.0f : -1.0f, PERSON_SCALE, poses[r].pose, k, l, 1.0f);
            }
    }
    const std::vector<HorsePose> gaits = horse_gaits();
    for (std::size_t r = 0; r < gaits.size(); ++r) {
        const float y = 860.0f + 56.0f * static_cast<float>(r);
        for (int coat = 0; coat < 6; ++coat) {
            const float x = 60.0f + 80.0f * static_cast<float>(coat) + (r % 2 == 1 ? 480.0f : 0.0f);
            const float facing = r % 2 == 1 ? -1.0f : 1.0f;
            const Tack tack = static_cast<Tack>(coat % 3);
            const Vec2 saddle = draw_horse(m, 0.0f, x, y, facing, HORSE_DRAW_SCALE, gaits[r], horse_coat(static_cast<std::uint32_t>(coat)),
                                           tack, l.night, l.warmth);
            if (tack == Tack::Saddle && r == 2) {
                PersonPose rider;
                rider.sit = rider.reins = rider.astride = 1.0f;
                rider.hat_on = 1;
                draw_person(pen, saddle.x, saddle.y + 13.9104f - 5.0f, facing, PERSON_SCALE, rider, role_of(static_cast<std::uint8_t>(coat)), l, 1.0f);
            }
        }
    }
    for (int i = 0; i < 6; ++i) {
        const float fi = static_cast<float>(i);
        draw_bison(m, 0.0f, 80.0f + 150.0f * fi, 1520.0f, i % 2 == 0 ? 1.0f : -1.0f, 1.1f, 0.17f * fi, 18.0f * fi, 2.0 + fi,
                   0.2f * fi, l.night, l.warmth);
    }
    return m;
}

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

TEST(DustmereFigurePictures, ContactSheets) {
    const std::filesystem::path dir = std::filesystem::path(TESSELLUX_TEST_PICTURES) / "dustmere-figures";
    std::filesystem::create_directories(dir);
    for (const auto& [hour, label] : {std::pair{12.0f, "day"}, std::pair{23.0f, "night"}}) {
        const sim::Colour backdrop = hour > 20.0f ? sim::Colour{40, 44, 62} : sim::Colour{205, 190, 160};
        const Mesh m = figures_sheet(hour);
        std::string error;
        ASSERT_TRUE(sim::write_png(dir / (std::string(label) + ".png"), picture(m, 0, 0, 1000, 1580, 1.0f, backdrop), error)) << error;
        // The people's grid at twice the size, where the faces can be read.
        ASSERT_TRUE(sim::write_png(dir / (std::string(label) + "-people.png"), picture(m, 0, 0, 1920, 1640, 2.0f, backdrop), error))
            << error;
        // Close-ups, four times the size: the first kinds' faces and outfits, a horse, a bison.
        struct Crop {
            const char* name;
            float x, y, w, h;
        } crops[] = {{"faces", 10, 20, 250, 250}, {"fallen", 10, 300, 250, 200}, {"horses", 10, 800, 250, 200},
                     {"bison", 20, 1450, 250, 100}};
        for (const Crop& c : crops)
            ASSERT_TRUE(sim::write_png(dir / (std::string(label) + "-" + c.name + ".png"),
                                       picture(m, c.x, c.y, static_cast<int>(4 * c.w), static_cast<int>(4 * c.h), 4.0f, backdrop),
                                       error))
                << error;
    }
    std::printf("figures: %s\n", dir.string().c_str());
}

TEST(DustmereFigurePictures, KeptGroup) {
    for (const auto& [hour, name] : {std::pair{12.0f, "figures-noon"}, std::pair{23.0f, "figures-night"}})
        kept::compare_with_kept("dustmere", name, kept::over_grey(kept_group(hour), 460, 110, 1.0f));
}
