// Every world's figure sheet (figure_sheet.h): its creatures and people in every state their
// drawing tells apart, each drawn by the world's own routine from a record set up as the
// world's step would leave it, by day.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cindral_scenes.h"
#include "fernith_scenes.h"
#include "figure_sheet.h"
#include "snowleaf_scenes.h"
#include "world_life.h"
#include "worlds/cindral/draw.h"
#include "worlds/dustmere/draw.h"
#include "worlds/dustmere/figures.h"
#include "worlds/dustmere/world.h"
#include "worlds/fernith/draw.h"
#include "worlds/petalune/draw.h"
#include "worlds/snowleaf/draw.h"
#include "worlds/verdel/draw.h"
#include "worlds/registry.h"
#include "worlds/verdel/world.h"

namespace figure_sheets {

using figure_sheet::Facing;
using figure_sheet::Figure;
using figure_sheet::Sheet;

// --- verdel -------------------------------------------------------------------------------------

inline Sheet verdel() {
    using namespace verdel;
    // Each lambda pushed into this sheet runs after the function has returned, whenever the
    // sheet's user draws that figure. So a lambda may hold only copies or shared ownership, never
    // a reference to a local of this function.
    Sheet s{"verdel", 90.0f, 80.0f, 64.0f, 10, 4.0f, {}};
    // The pet lambdas each copy this shared pointer, so the one world lives as long as any figure
    // that draws from it. A plain local captured by reference would be gone by the time a figure
    // is drawn.
    auto w = std::make_shared<World>(World::create(960.0f, 540.0f, 0x5EED0000));
    // The clock is set once, and no lambda here advances it, so a pet drawn first and a pet drawn
    // last are given a world at the same time.
    w->common.clock = 100.0;
    // The activity counts for something only beside PetState::Activity; the other rows leave it
    // out and get None.
    struct Case {
        const char* name;
        PetState state;
        PetActivity activity = PetActivity::None;
    };
    // The name is the tail of the figure's name, so it must be unique within this table. The
    // nineteen rows are used once for each of the two kinds, which gives 38 figures, from
    // "dog-stand" to "cat-bark".
    const Case cases[] = {{"stand", PetState::Stand},
                          {"walk", PetState::Walk},
                          {"run", PetState::Run},
                          {"sit", PetState::Sit},
                          {"sleep", PetState::Sleep},
                          {"fly", PetState::Fly},
                          {"crouch", PetState::Crouch},
                          {"stalk", PetState::Stalk},
                          {"eat", PetState::Eat},
                          {"carried", PetState::Carried},
                          {"climb", PetState::Climb},
                          {"settle", PetState::Settle},
                          {"wake", PetState::Wake},
                          {"dig", PetState::Activity, PetActivity::Dig},
                          {"roll-over", PetState::Activity, PetActivity::RollOver},
                          {"sniff", PetState::Activity, PetActivity::Sniff},
                          {"play-bow", PetState::Activity, PetActivity::PlayBow},
                          {"dance", PetState::Activity, PetActivity::Dance},
                          {"bark", PetState::Activity, PetActivity::Bark}};
    // The loop variable c is a reference into the local table, but capturing it by value copies
    // the whole Case. The copied name pointer stays good as well, since it points at a string
    // literal.
    for (const PetKind kind : {PetKind::Dog, PetKind::Cat})
        for (const Case& c : cases)
            s.figures.push_back({std::string(kind == PetKind::Dog ? "dog-" : "cat-") + c.name,
                                 [w, kind, c](tx::Mesh& m, float x, float y, float facing) {
                                     Pet p;
                                     p.kind = kind;
                                     p.state = c.state;
                                     p.activity = c.activity;
                                     p.x = x, p.y = y;
                                     // Both fields get the same value, so the pet is not shown
                                     // part way through a turn.
                                     p.facing = p.face = facing;
                                     // The legs swing in the screen's x whichever way the pet faces:
                                     // facing left, the legs at a phase are those facing right half a
                                     // stride on, mirrored.
                                     p.leg_phase = facing > 0.0f ? 1.1f : 1.1f + tx::PI;
                                     p.tail_phase = 2.3f;
                                     p.timer = 1.2f;
                                     // Only the walk and the run have a speed, and its sign must
                                     // agree with the facing: facing -1 gives -60, while a sitting
                                     // pet gets 0 either way.
                                     p.vx = c.state == PetState::Run || c.state == PetState::Walk ? 60.0f * facing : 0.0f;
                                     p.placed = true;
                                     draw_pet(m, *w, p, 0.0f);
                                 },
                                 Facing::SideOn,
                                 // A sleeper's letters rise on its facing side, and read the right way round.
                                 c.state == PetState::Sleep ? 0.03f : 0.0f});
    // The defaults let a row stop after its state when it is a sparrow-plumaged, side-on figure.
    // The fields are filled by position, so the butterfly rows have to spell out a plumage just to
    // reach the facing after it.
    struct Critterling {
        const char* name;
        CritterKind kind;
        CritterState state;
        Plumage plumage = Plumage::Sparrow;
        Facing facing = Facing::SideOn;
    };
    // The butterfly is seen from above, its wings spread.
    const Critterling critters[] = {{"butterfly", CritterKind::Butterfly, CritterState::Flying, Plumage::Sparrow, Facing::Symmetric},
                                    {"butterfly-resting", CritterKind::Butterfly, CritterState::Resting, Plumage::Sparrow,
                                     Facing::Symmetric},
                                    {"bee", CritterKind::Bee, CritterState::Flying},
                                    {"ladybird", CritterKind::Ladybird, CritterState::Crawling},
                                    {"grasshopper", CritterKind::Grasshopper, CritterState::Resting},
                                    {"grasshopper-hop", CritterKind::Grasshopper, CritterState::Airborne},
                                    {"bird-flying", CritterKind::Bird, CritterState::Flying, Plumage::Robin},
                                    {"bird-perched", CritterKind::Bird, CritterState::Resting, Plumage::Robin},
                                    {"bird-swooping", CritterKind::Bird, CritterState::Swooping, Plumage::Sparrow}};
    for (const Critterling& c : critters)
        s.figures.push_back({c.name, [c](tx::Mesh& m, float x, float y, float facing) {
                                 Critter k;
                                 k.kind = c.kind;
                                 k.state = c.state;
                                 k.plumage = c.plumage;
                                 // Screen y grows downward, so taking 20 away lifts the figure.
                                 // Only Flying is lifted; the hopping grasshopper and the swooping
                                 // bird are drawn at y itself.
                                 k.x = x, k.y = y - (c.state == CritterState::Flying ? 20.0f : 0.0f);
                                 // As with the pet's two facings, these are set together so that
                                 // the shown side matches the real one.
                                 k.facing = k.shown_facing = facing;
                                 k.phase = 0.9f;
                                 k.phase2 = 0.4f;
                                 draw_critter(m, 0.0f, k);
                             },
                             c.facing});
    return s;
}

// --- fernith ------------------------------------------------------------------------------------

inline Sheet fernith() {
    using namespace fernith;
    Sheet s{"fernith", 200.0f, 110.0f, 100.0f, 8, 4.0f, {}};
    // Being constexpr, T can be read inside the lambdas without a capture. The record, its pose
    // and its drawing below all use this same time, so no state is seen part way through because
    // of a gap between clocks.
    constexpr double T = 100.0;
    // The trailing underscore matters: a struct called Species would hide the enum of that name,
    // which its own member needs.
    struct Species_ {
        const char* name;
        Species species;
    };
    const Species_ walkers[] = {{"trex", Species::TRex},
                                {"longneck", Species::Longneck},
                                {"triceratops", Species::Triceratops},
                                {"raptor", Species::Raptor}};
    struct State_ {
        const char* name;
        DinoState state;
    };
    // Each of the four walkers takes all fifteen states, so a row added here adds four figures,
    // and shifts the ids of the figures that come after it.
    const State_ states[] = {{"idle", DinoState::Idle},         {"walk", DinoState::Walk},
                             {"run", DinoState::Run},           {"graze", DinoState::Graze},
                             {"feed", DinoState::Feed},         {"asleep", DinoState::Asleep},
                             {"airborne", DinoState::Airborne}, {"roar", DinoState::Roar},
                             {"bite", DinoState::Bite},         {"charge", DinoState::Charge},
                             {"recoil", DinoState::Recoil},     {"flee", DinoState::Flee},
                             {"hatch", DinoState::Hatch},       {"alert", DinoState::Alert},
                             {"carried", DinoState::Carried}};
    std::uint32_t id = 1;
    for (const Species_& sp : walkers)
        for (const State_& st : states) {
            // The id is taken while the list is built, not while a figure is drawn, so a dinosaur
            // keeps its id however often and in whatever order the figures are drawn. The trex
            // gets 1 to 15, and "longneck-idle" gets 16.
            const std::uint32_t own = id++;
            // Only the hatching figure is drawn small, at a growth of 0.2; the other states show a
            // full-grown animal.
            const float growth = st.state == DinoState::Hatch ? 0.2f : 1.0f;
            s.figures.push_back({std::string(sp.name) + "-" + st.name, [sp, st, own, growth](tx::Mesh& m, float x, float y, float facing) {
                                     Dino d = fernith_scenes::dino(sp.species, own, x, y, st.state, T, growth, facing);
                                     // Set for the roar alone, and before the pose, because the
                                     // pose is worked out from the record as it stands at that
                                     // moment.
                                     d.roar_secs = st.state == DinoState::Roar ? 0.5f : 0.0f;
                                     // The pose is not derived by itself when the state is set: it
                                     // has to be computed here, after the last change to the
                                     // record and before draw_dino is handed it. A field changed
                                     // below this line would not reach the pose.
                                     d.pose = pose_for_state(d, T);
                                     tx::Pen pen{m, 0.0f};
                                     draw_dino(pen, d, T);
                                 }});
        }
    // The pteranodon has its own short list of states in place of the walkers' fifteen. Its ids
    // run on from theirs, 61 to 64, so no two figures of the sheet share one.
    for (const State_ st : {State_{"fly", DinoState::Fly}, State_{"perch", DinoState::Perch},
                            State_{"feed", DinoState::Feed}, State_{"carried", DinoState::Carried}}) {
        const std::uint32_t own = id++;
        s.figures.push_back({std::string("pteranodon-") + st.name, [st, own](tx::Mesh& m, float x, float y, float facing) {
                                 const bool aloft = st.state == DinoState::Fly;
                                 // A flying one is built 40 higher than the others, which stay at
                                 // y. The height goes in through the scene helper, so the record
                                 // holds it from the start.
                                 Dino d = fernith_scenes::dino(Species::Pteranodon, own, x, aloft ? y - 40.0f : y, st.state, T,
                                                               1.0f, facing);
                                 // The speed comes before pose_for_state for the same reason as
                                 // the walkers' roar. Its sign follows the facing: 60 to the
                                 // right, -60 to the left.
                                 if (aloft) d.vx = 60.0f * facing;
                                 d.pose = pose_for_state(d, T);
                                 tx::Pen pen{m, 0.0f};
                                 draw_dino(pen, d, T);
                             }});
    }
    return s;
}

// --- cindral ------------------------------------------------------------------------------------

inline Sheet cindral() {
    using namespace cindral;
    Sheet s{"cindral", 110.0f, 100.0f, 82.0f, 8, 4.0f, {}};
    auto w = std::make_shared<World>(cindral_scenes::bare_world(960.0f, 540.0f));
    // front() needs at least one surface, so bare_world has to supply one. Only the spans of that
    // surface are emptied, the surface itself stays, and this is done once, before the lambdas
    // begin to share the world.
    w->common.surfaces.front().spans.clear();
    struct State_ {
        const char* name;
        CreatureState state;
    };
    // Both kinds are drawn in all fourteen states, 28 figures in all, followed by the two bats.
    const State_ states[] = {{"idle", CreatureState::Idle},       {"stroll", CreatureState::Stroll},
                             {"run", CreatureState::Run},         {"rest", CreatureState::Rest},
                             {"sleep", CreatureState::Sleep},     {"airborne", CreatureState::Airborne},
                             {"flee", CreatureState::Flee},       {"bathe", CreatureState::Bathe},
                             {"fire", CreatureState::BreatheFire}, {"watch", CreatureState::Watch},
                             {"dance", CreatureState::Dance},     {"held", CreatureState::Held},
                             {"cower", CreatureState::Cower},     {"climb", CreatureState::Climb}};
    for (const CreatureKind kind : {CreatureKind::Drake, CreatureKind::Salamander})
        for (const State_& st : states)
            s.figures.push_back({std::string(kind == CreatureKind::Drake ? "drake-" : "salamander-") + st.name,
                                 [w, kind, st](tx::Mesh& m, float x, float y, float facing) {
                                     Creature c = cindral_scenes::creature(kind, x, y, st.state, facing);
                                     // The timer runs only in the fire state; elsewhere it is
                                     // zero, so that a figure does not carry a breath of fire its
                                     // state does not have.
                                     c.fire_timer = st.state == CreatureState::BreatheFire ? 1.0f : 0.0f;
                                     c.timer = 1.0f;
                                     // The two kinds have separate routines that take the same
                                     // arguments. The else branch stands for the salamander
                                     // because the loop above passes just these two kinds; a third
                                     // kind added there would need its own branch.
                                     if (kind == CreatureKind::Drake) draw_drake(m, *w, c, w->common.clock);
                                     else draw_salamander(m, *w, c, w->common.clock);
                                 }});
    // A bat is drawn face on, its wings spread, looking the way it flies.
    for (const auto& [name, state] : {std::pair{"bat-flying", BatState::Wander}, std::pair{"bat-perched", BatState::Perched}})
        s.figures.push_back({name, [state](tx::Mesh& m, float x, float y, float facing) {
                                 Bat b;
                                 b.state = state;
                                 // Both bats are placed 40 above y, the perched one too, so the
                                 // pair sit at the same height in the sheet.
                                 b.x = x, b.y = y - 40.0f;
                                 // No facing is set on a bat: the sign of vx carries it, 50 for
                                 // right and -50 for left. It is set for the perched bat as well,
                                 // so the direction is given in both states.
                                 b.vx = 50.0f * facing;
                                 b.flap = 0.6f;
                                 draw_bat(m, b);
                             },
                             Facing::Symmetric});
    return s;
}

// --- snowleaf -----------------------------------------------------------------------------------

inline Sheet snowleaf() {
    using namespace snowleaf;
    Sheet s{"snowleaf", 90.0f, 90.0f, 76.0f, 8, 4.0f, {}};
    constexpr double T = 10.0;
    // The yeti is drawn face on; only its steps go toward its facing. Its feet and its rocking
    // are in the screen's x: facing left, it is the yeti facing right half a stride on, mirrored.
    struct Yeti_ {
        const char* name;
        // The mood is a bare number, as the yeti's record takes it, so the names in the table
        // below are the only labels it has here.
        std::uint8_t mood;
        float mouth, crouch, lean, look, walk_speed, held_ball;
    };
    // The first row is the plain yeti, and the others depart from it in as few fields as their
    // look needs. Most change one; the sleepy one changes mood and mouth, and the one with a ball
    // changes mood, crouch and held_ball. Fields are matched by position, so a new one in the
    // struct means a new column here.
    const Yeti_ yetis[] = {{"yeti", 0, 0.85f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                           {"yeti-shut", 0, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                           {"yeti-happy", 1, 0.85f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                           {"yeti-3", 3, 0.85f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                           {"yeti-singing", 5, 0.85f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                           {"yeti-beaming", 6, 0.85f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                           {"yeti-sleepy", 7, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                           {"yeti-crouch", 0, 0.85f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                           {"yeti-lean", 0, 0.85f, 0.0f, 0.6f, 0.0f, 0.0f, 0.0f},
                           {"yeti-look", 0, 0.85f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                           {"yeti-ball", 1, 0.85f, 0.3f, 0.0f, 0.0f, 0.0f, 9.0f},
                           {"yeti-walk", 0, 0.85f, 0.0f, 0.0f, 0.0f, 30.0f, 0.0f}};
    for (const Yeti_& c : yetis)
        s.figures.push_back({c.name,
                             [c](tx::Mesh& m, float x, float y, float facing) {
                                 Yeti ye = snowleaf_scenes::yeti(x, y, c.mood, c.mouth);
                                 ye.facing = facing;
                                 ye.crouch = c.crouch;
                                 ye.lean = c.lean;
                                 ye.look = c.look;
                                 ye.walk_speed = c.walk_speed;
                                 // A whole stride is 1 in this phase, so half a stride on from 0.3
                                 // is 0.8. The pet's leg phase in verdel is in radians, where the
                                 // same shift is PI.
                                 ye.walk_phase = facing > 0.0f ? 0.3f : 0.8f;
                                 ye.held_ball = c.held_ball;
                                 draw_yeti(Pen{m, 0.0f}, ye, 0.0f, T);
                             },
                             c.walk_speed > 0.0f ? Facing::Symmetric : Facing::FaceOn});
    // The state is walked as a number, so the names are "squirrel-0", "squirrel-1" and so on. The
    // sheet is complete only while Alert is the last enumerator and the values have no gaps; a
    // state added after Alert must become the new bound.
    for (std::uint8_t state = 0; state <= static_cast<std::uint8_t>(SquirrelState::Alert); ++state)
        s.figures.push_back({"squirrel-" + std::to_string(state), [state](tx::Mesh& m, float x, float y, float facing) {
                                 Squirrel q;
                                 q.state = static_cast<SquirrelState>(state);
                                 q.pos = {x, y};
                                 q.facing = facing;
                                 q.state_time = 0.3f;
                                 draw_squirrel(Pen{m, 0.0f}, q, 0.0f, T);
                             }});
    return s;
}

// --- petalune -----------------------------------------------------------------------------------

// A ninja of the state standing at (x, y), its pose fresh from its state and its headband's
// tails settled behind it.
inline petalune::Ninja ninja(petalune::NinjaState state, float x, float y, float facing, std::uint8_t outfit, double t) {
    // The ninja is built by hand and handed back by value, so a caller can keep or draw it without
    // anything else staying alive.
    petalune::Ninja n;
    n.state = state;
    n.pos = {x, y};
    n.facing = facing;
    // Equal to facing, so the pose is not caught turning.
    n.pose_facing = facing;
    n.alpha = 1.0f;
    n.outfit = outfit;
    n.blink = 1.0f;
    n.state_time = 0.1f;
    n.state_len = 1.0f;
    n.throw_clock = 0.4f;
    n.stride = 1.1f;
    // Only the run has a speed, and it is unsigned here: the direction is in facing alone.
    n.walk_speed = state == petalune::NinjaState::Run ? 170.0f : 0.0f;
    // Outfits 0, 1 and 2 get phases 0, 7 and 14, so ninjas in different outfits do not flutter in
    // step.
    n.flutter_phase = 7.0f * static_cast<float>(outfit);
    // All the scarf's points start at one spot, 34 above the ninja's position. They must be set
    // before the steps below, which move them on from wherever they are.
    n.scarf.fill({x, y - 34.0f});
    // Ninety steps of a sixtieth make a second and a half, enough for the bunched points to spread
    // out. The first argument is opposite in sign to the facing, -20 when facing right, which puts
    // the tails behind. Each step gets its own time, from t up to t + 89/60.
    for (int i = 0; i < 90; ++i) n.update_scarf(-20.0f * facing, 1.0f / 60.0f, t + i / 60.0);
    return n;
}

// The function has the same name as the world's namespace. That is allowed because a using
// directive looks up namespaces only, so the line below still finds the world's types and not this
// function; the other sheets rely on the same rule.
inline Sheet petalune() {
    using namespace petalune;
    Sheet s{"petalune", 70.0f, 80.0f, 66.0f, 10, 4.0f, {}};
    constexpr double T = 812.3;
    // As with the squirrel's states, StagedDuel has to remain the last enumerator for the loop to
    // reach them all.
    for (std::uint8_t state = 0; state <= static_cast<std::uint8_t>(NinjaState::StagedDuel); ++state)
        s.figures.push_back({"ninja-" + std::to_string(state), [state](tx::Mesh& m, float x, float y, float facing) {
                                 // The ninja is built afresh at each draw, scarf steps included,
                                 // since its scarf depends on the place and the facing. The outfit
                                 // cycles with the state: states 0, 1, 2 and 3 wear 0, 1, 2 and 0.
                                 const Ninja n = ninja(static_cast<NinjaState>(state), x, y, facing,
                                                       static_cast<std::uint8_t>(state % 3), T);
                                 draw_ninja(m, 0.0f, n, 0.0f, T);
                             }});
    // A marcher carries its mask face on.
    for (std::uint8_t kind = 0; kind <= static_cast<std::uint8_t>(MaskKind::Hannya); ++kind)
        s.figures.push_back({"marcher-" + std::to_string(kind), [kind](tx::Mesh& m, float x, float y, float facing) {
                                 Marcher r;
                                 r.x = x, r.y = y - 30.0f;
                                 // The marcher's direction, like the bat's, is given only by the
                                 // sign of its speed.
                                 r.vx = 82.0f * facing;
                                 r.phase = 0.0f;
                                 r.seed = 40.0f;
                                 r.kind = static_cast<MaskKind>(kind);
                                 draw_marcher(m, 0.0f, r, 0.0f, T);
                             },
                             Facing::Symmetric});
    return s;
}

// --- dustmere -----------------------------------------------------------------------------------

inline Sheet dustmere() {
    using namespace dustmere;
    Sheet s{"dustmere", 170.0f, 100.0f, 84.0f, 6, 4.0f, {}};
    // One noon light is worked out here and copied into the lambdas, so the whole sheet is lit
    // alike. Some routines take it whole, others only its night and warmth.
    const SkyLight light = frame_light(12.0f, 0.0f).sky;
    struct Pose_ {
        const char* name;
        PersonPose pose;
    };
    // Builds a pose from shared defaults, hat on and time 1, and then lets the setter change it.
    // The setter runs last, so it could also override a default. The pose is returned by value,
    // and nothing refers back to the setter.
    auto posed = [](auto&& set) {
        PersonPose p;
        p.hat_on = true;
        p.anim_time = 1.0;
        set(p);
        return p;
    };
    const Pose_ poses[] = {
        {"stand", posed([](PersonPose&) {})},
        {"walk", posed([](PersonPose& p) { p.walk_speed = 40.0f, p.walk_phase = 0.3f; })},
        {"ready", posed([](PersonPose& p) { p.ready = 1.0f, p.scowl = 1.0f; })},
        {"fire", posed([](PersonPose& p) { p.aim = 1.0f, p.flash = 0.7f, p.recoil = 0.5f; })},
        {"fallen", posed([](PersonPose& p) { p.fall = 1.0f; })},
        {"tip-hat", posed([](PersonPose& p) { p.tip_hat = 1.0f; })},
        {"hands-up", posed([](PersonPose& p) { p.hands_up = 1.0f, p.sweat = 1.0f, p.gaze = 0.8f; })},
        {"seated", posed([](PersonPose& p) { p.sit = 1.0f, p.reins = 1.0f; })},
    };
    // Every role standing and firing, the sheriff and the outlaw in every pose.
    for (std::uint8_t role = 0; role <= static_cast<std::uint8_t>(Role::Stranger); ++role)
        for (const Pose_& pose : poses) {
            // The sheriff and the outlaw get all eight poses; each other role gets two, such as
            // "person-N-stand" and "person-N-fire" for its number N.
            const bool every_pose = static_cast<Role>(role) == Role::Sheriff || static_cast<Role>(role) == Role::Outlaw;
            // The names are turned into std::string because comparing two const char pointers
            // would compare addresses, not letters. Renaming "stand" or "fire" in the table above
            // would silently drop that pose for the other roles.
            if (!every_pose && std::string(pose.name) != "stand" && std::string(pose.name) != "fire") continue;
            s.figures.push_back({"person-" + std::to_string(role) + "-" + pose.name,
                                 [role, pose, light](tx::Mesh& m, float x, float y, float facing) {
                                     Pen pen{m, 0.0f};
                                     draw_person(pen, x, y, facing, PERSON_SCALE, pose.pose, static_cast<Role>(role), light, 1.0f);
                                 }});
        }
    // Face on, in the middle of a turn.
    s.figures.push_back({"person-front", [light](tx::Mesh& m, float x, float y, float) {
                             PersonPose p;
                             p.hat_on = true;
                             draw_person_front(m, 0.0f, x, y, PERSON_SCALE, p, Role::Gambler, light.night, light.warmth, 1.0f);
                         },
                         Facing::FaceOn});
    struct Horse_ {
        const char* name;
        HorsePose pose;
        Tack tack;
    };
    // Works as posed does for people: the fixed time first, then the setter's changes on top.
    auto horse = [](auto&& set) {
        HorsePose h;
        h.time = 1.0;
        set(h);
        return h;
    };
    const Horse_ horses[] = {
        {"horse-stand", horse([](HorsePose&) {}), Tack::Bare},
        {"horse-gallop", horse([](HorsePose& h) { h.speed = 90.0f, h.phase = 0.2f; }), Tack::Saddle},
        {"horse-graze", horse([](HorsePose& h) { h.head_low = 1.0f; }), Tack::Harness},
        {"horse-rear", horse([](HorsePose& h) { h.rear = 0.6f; }), Tack::Saddle},
        {"horse-buck", horse([](HorsePose& h) { h.buck = 1.0f; }), Tack::Bare},
        {"horse-lie", horse([](HorsePose& h) { h.lie = 1.0f, h.eyes_shut = 1.0f; }), Tack::Bare},
    };
    // The loop runs by index because the index also picks the coat. A horse inserted in the middle
    // of the table changes the coats of those after it, so their pictures change too; one added at
    // the end leaves the others alone.
    for (std::size_t i = 0; i < std::size(horses); ++i) {
        // A copy, so that the lambda owns its pose and tack after the table is gone.
        const Horse_ h = horses[i];
        s.figures.push_back({h.name, [h, i, light](tx::Mesh& m, float x, float y, float facing) {
                                 draw_horse(m, 0.0f, x, y, facing, HORSE_DRAW_SCALE, h.pose, horse_coat(static_cast<std::uint32_t>(i)),
                                            h.tack, light.night, light.warmth);
                             }});
    }
    s.figures.push_back({"bison", [light](tx::Mesh& m, float x, float y, float facing) {
                             draw_bison(m, 0.0f, x, y, facing, 1.0f, 0.3f, 60.0f, 1.0, 0.5f, light.night, light.warmth);
                         }});
    s.figures.push_back({"vulture-landed", [light](tx::Mesh& m, float x, float y, float facing) {
                             draw_landed_vulture(m, x, y, facing, 1.0, 0.4f, light);
                         }});
    return s;
}

// The world's sheet; a new world's kind is named here by the compiler.
inline Sheet of(tx::WorldKind kind) {
    // There is no default case on purpose of the rule above: with one, a compiler that warns of
    // unhandled enumerators would stay silent about a new kind.
    switch (kind) {
        case tx::WorldKind::Verdel: return verdel();
        case tx::WorldKind::Cindral: return cindral();
        case tx::WorldKind::Fernith: return fernith();
        case tx::WorldKind::Snowleaf: return snowleaf();
        case tx::WorldKind::Dustmere: return dustmere();
        case tx::WorldKind::Petalune: return petalune();
    }
    // Reached only when the value matches none of the cases. The result is then an empty sheet
    // with no figures, not an error, so a test that only loops over the figures would have nothing
    // to check.
    return {};
}

// Every registered world, and its id as a test's name, for the tests over every sheet.
inline std::vector<tx::WorldKind> every_world() {
    // The list is read from the registry and keeps its order, so a world registered there joins
    // the tests without a change here, though it still needs its case in of().
    std::vector<tx::WorldKind> kinds;
    for (const tx::WorldRow& row : tx::WORLD_ROWS) kinds.push_back(row.kind);
    return kinds;
}
// Has the signature GoogleTest expects of a name generator for parameterized tests. GoogleTest
// wants such names unique and made of letters, digits and underscores, so a world's id has to keep
// to that too.
inline std::string world_name(const testing::TestParamInfo<tx::WorldKind>& info) {
    return std::string(tx::world_row(info.param).id);
}

}  // namespace figure_sheets
