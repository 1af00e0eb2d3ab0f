// The surfaces every world lives on: the top edge of each window the shell lists, and the
// ground line (the taskbar's top). A world keeps a list of its own surface record, which is
// this kit's TrackedSurface plus what the world grows on it (grass, a pile, a lava pool); the
// kit follows the windows, smooths their motion, forgets the ones gone for long, and works out
// which stretches of each edge are exposed. The world supplies the numbers that differ
// between worlds (SurfaceRules) and what happens to what lay on a closed window.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/math.h"
#include "base/random.h"
#include "base/world_types.h"

namespace tx {

// The ground line's surface id; never a window.
inline constexpr std::uint64_t GROUND_ID = 0;
// Never names a window either: the lists ignore it, and a world may use it for a floor of its
// own beside the ground.
inline constexpr std::uint64_t RESERVED_ID = ~std::uint64_t{0};

inline constexpr bool is_window_id(std::uint64_t id) { return id != GROUND_ID && id != RESERVED_ID; }

// DIPs a top needs above it on its monitor to be a ledge: the height of every world's smallest
// standing thing (petalune's ninjas). A top no lower than this below the monitor's top edge
// shows nothing standing on it (above it is off the screen, below it the window itself).
inline constexpr float LEDGE_HEADROOM = 24.0f;

// An exposed stretch of a top edge in absolute x, x0 < x1.
struct Span {
    float x0 = 0.0f, x1 = 0.0f;
};

// What the kit keeps of one surface; a world's surface record derives from it.
struct TrackedSurface {
    std::vector<Span> spans;       // exposed stretches, increasing x; empty while unseen or off-screen
    std::uint64_t id = GROUND_ID;  // the window handle; GROUND_ID the ground line
    float x = 0.0f, y = 0.0f;      // the window's frame relative to the monitor, DIPs
    float w = 0.0f, h = 0.0f;
    Vec2 velocity;                 // smoothed motion, DIPs/s
    float vanish_age = 0.0f;       // s since its window was last listed (0 while listed)
    double last_move = 0.0;        // world clock at the last update from the list
    Vec2 lead;                     // how far x, y stand ahead of the listed window (a world's
                                   // on_listed hook may lead a dragged window's contents); 0 else
    bool seen = true;              // listed at the last scan; always for the ground
    bool still = false;            // listed with the same frame at this scan and the one before
    bool see_through = false;      // its window lets what lies behind it show

    // Whether the absolute x lies within one of the spans (ends included).
    bool spans_contain(float ax) const {
        for (const Span& sp : spans)
            if (sp.x0 <= ax && ax <= sp.x1) return true;
        return false;
    }
};

// The numbers a world chooses for its surfaces.
struct SurfaceRules {
    float keep = 0.4f;                  // weight of the old velocity when a window moves
    float gain = 0.6f;                  // weight of the measured one
    double floor = 1.0 / 120.0;         // s; the shortest interval a measured velocity divides by
    float min_span = 0.0f;              // exposed stretches not wider than this are dropped
    float forget_after = 43200.0f;      // s a window may stay unlisted before its surface goes
};

// The on-screen part of a surface's edge: [max(x, 0), min(x + w, width)] (the surface's own
// end when width is NaN). May be empty (x0 >= x1).
Span visible_stretch(const TrackedSurface& s, float width);

// Cuts [cut_x0, cut_x1] out of every span, in place, keeping the order; a span splits into at
// most two.
void cut_spans(std::vector<Span>& spans, float cut_x0, float cut_x1);

// The exposed stretches of one surface: nothing while it is unseen, its edge lies more than 1
// DIP below the monitor (height) or within LEDGE_HEADROOM of its top (y <= LEDGE_HEADROOM, a
// top above the monitor among them); otherwise its visible stretch less every other window of
// the list whose frame reaches over the edge (top strictly above, bottom at or below it),
// whatever its place in the stacking order: the overlay lies behind every window. Windows
// without width cover nothing. Stretches not wider than min_span are dropped.
void expose_spans(TrackedSurface& s, std::span<const WindowRect> window_list, float width, float height,
                  float min_span);

// The farthest from the monitor's origin a window's side is taken to lie, DIPs: far beyond any
// desktop (a virtual screen spans some tens of thousands of pixels, and a DIP is never smaller
// than a pixel), near enough that what a world sizes by a window's width stays bounded.
inline constexpr float WINDOW_REACH = 131072.0f;

// A listed window as a world can take it: none when a side is not a number (a window the
// tracker measured mid-change counts as absent for that scan); sides beyond WINDOW_REACH cut
// back to it (a window far off the monitor keeps no width; a huge one still covers what it
// covers); anything within reach exactly as listed.
inline std::optional<WindowRect> usable_window(const WindowRect& r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h)) return std::nullopt;
    WindowRect u = r;
    const auto cut = [](float& at, float& size) {
        if (at >= -WINDOW_REACH && at <= WINDOW_REACH && at + size <= WINDOW_REACH) return;
        const float lo = clampf(at, -WINDOW_REACH, WINDOW_REACH);
        const float hi = clampf(at + size, -WINDOW_REACH, WINDOW_REACH);
        at = lo;
        size = hi - lo;
    };
    cut(u.x, u.w);
    cut(u.y, u.h);
    return u;
}

// set_windows of every world: takes the list through usable_window (what it refuses is not
// listed, at this scan), marks every window surface unseen, then for each listed window
// with a positive size updates its surface (rectangle, seen, still, see_through, last_move;
// velocity smoothed by the rules from the window's listed positions, none measured when it had
// been unseen, so a window that comes back does not jump, nor when the world clock has not
// moved since its last listing, when the velocity is only kept by the rules' weight) or
// appends a new one and calls on_new(surface) on it.
// After each update of a surface that existed, on_listed(surface, before, was_listed) runs
// with the window's rectangle as listed before (without lead) and whether it was listed at the
// previous scan: a world reacts there to a resize or leads what lies on a moving window.
// `window_list` becomes the list's window entries (zero-sized ones included) as the occluders
// of the next relayout. The caller relays out afterwards.
template <class Surface, class OnNew, class OnListed>
void track_windows_into(std::vector<Surface>& surfaces, std::vector<WindowRect>& window_list,
                        std::span<const WindowRect> windows, double clock, const SurfaceRules& rules, OnNew&& on_new,
                        OnListed&& on_listed) {
    for (Surface& s : surfaces)
        if (is_window_id(s.id)) {
            s.still = s.seen;  // until the update below: listed at the previous scan
            s.seen = false;
        }
    for (const WindowRect& listed : windows) {
        const std::optional<WindowRect> usable = usable_window(listed);
        if (!usable) continue;
        const WindowRect& r = *usable;
        if (!is_window_id(r.id) || !(r.w > 0.0f) || !(r.h > 0.0f)) continue;
        auto it = std::find_if(surfaces.begin(), surfaces.end(), [&](const Surface& s) { return s.id == r.id; });
        if (it != surfaces.end()) {
            Surface& s = *it;
            const WindowRect before{s.id, s.x - s.lead.x, s.y - s.lead.y, s.w, s.h};
            const bool was_listed = !(s.vanish_age > 0.0f);
            Vec2 term;
            // Listed again with no world time passed (a paused or covered display is scanned
            // but not stepped): it moves without a measurement, which would divide the
            // motion of all those scans by the shortest interval.
            if (was_listed && clock > s.last_move) {
                const float dt = static_cast<float>(std::max(clock - s.last_move, rules.floor));
                term = {(r.x - before.x) / dt * rules.gain, (r.y - before.y) / dt * rules.gain};
            }
            // An absurd coordinate overflows the difference: no sample, or the velocity would
            // turn infinite and then NaN for good.
            const Vec2 kept{rules.keep * s.velocity.x, rules.keep * s.velocity.y};
            const Vec2 v{kept.x + term.x, kept.y + term.y};
            s.velocity = std::isfinite(v.x) && std::isfinite(v.y) ? v : kept;
            s.still = s.still && r.x == before.x && r.y == before.y && r.w == before.w && r.h == before.h;
            s.see_through = r.see_through;
            s.vanish_age = 0.0f;
            s.last_move = clock;
            s.x = r.x;
            s.y = r.y;
            s.w = r.w;
            s.h = r.h;
            s.lead = {};
            s.seen = true;
            on_listed(s, before, was_listed);
        } else {
            Surface s;
            s.id = r.id;
            s.x = r.x;
            s.y = r.y;
            s.w = r.w;
            s.h = r.h;
            s.see_through = r.see_through;
            s.last_move = clock;
            s.seen = true;
            surfaces.push_back(std::move(s));
            on_new(surfaces.back());
        }
    }
    window_list.clear();
    for (const WindowRect& listed : windows)
        if (const std::optional<WindowRect> r = usable_window(listed); r && is_window_id(r->id)) window_list.push_back(*r);
}

// The same for a world that does nothing more for a surface that is listed again.
template <class Surface, class OnNew>
void track_windows_into(std::vector<Surface>& surfaces, std::vector<WindowRect>& window_list,
                        std::span<const WindowRect> windows, double clock, const SurfaceRules& rules, OnNew&& on_new) {
    track_windows_into(surfaces, window_list, windows, clock, rules, on_new,
                       [](Surface&, const WindowRect&, bool) {});
}

// relayout of every world: the exposed spans of every surface.
template <class Surface>
void expose_all_spans(std::vector<Surface>& surfaces, std::span<const WindowRect> window_list, float width,
                      float height, const SurfaceRules& rules) {
    for (Surface& s : surfaces) expose_spans(s, window_list, width, height, rules.min_span);
}

// Ages the unseen window surfaces by dt and drops those unseen for the rules' forget time or
// longer, with what lies on them; the others keep their order.
template <class Surface>
void forget_vanished(std::vector<Surface>& surfaces, float dt, const SurfaceRules& rules) {
    for (Surface& s : surfaces)
        if (is_window_id(s.id) && !s.seen) s.vanish_age += dt;
    std::erase_if(surfaces, [&](const Surface& s) {
        return is_window_id(s.id) && !s.seen && s.vanish_age >= rules.forget_after;
    });
}

// window_closed of every world: removes the surface of that window, moving the last surface
// into its place (the order is not kept). Returns it when what lay on it is to spill onto the
// desktop: it was listed, or unlisted for less than 2 s (a window gone longer before it was
// reported closed takes its contents with it). Ids that are not windows, and ids without a
// surface, change nothing.
template <class Surface>
std::optional<Surface> take_closed(std::vector<Surface>& surfaces, std::uint64_t id) {
    if (!is_window_id(id)) return std::nullopt;
    auto it = std::find_if(surfaces.begin(), surfaces.end(), [&](const Surface& s) { return s.id == id; });
    if (it == surfaces.end()) return std::nullopt;
    Surface removed = std::move(*it);
    if (it != surfaces.end() - 1) *it = std::move(surfaces.back());
    surfaces.pop_back();
    if (removed.seen || removed.vanish_age < 2.0f) return removed;
    return std::nullopt;
}

// The first surface with that id, or null.
template <class Surface>
Surface* find_surface(std::span<Surface> surfaces, std::uint64_t id) {
    for (Surface& s : surfaces)
        if (s.id == id) return &s;
    return nullptr;
}

// --- the ground line --------------------------------------------------------------------------

// The ground line's surface of a monitor `width` DIPs wide with its line at y: the whole width,
// no height, always seen. A world adds what it grows on it.
template <class Surface>
Surface ground_surface(float width, float y) {
    Surface s;
    s.id = GROUND_ID;
    s.x = 0.0f;
    s.y = y;
    s.w = width;
    s.h = 0.0f;
    s.seen = true;
    return s;
}

// set_ground of every world: the ground line moves to y, clamped into the monitor, and the
// ground's surface with it; refit(surface) then fits what lies on it to its width. A line that
// is no number keeps the last one (the clamp would put it at the monitor's top) and answers
// false: nothing moved, nothing to lay out again.
template <class Surface, class Refit>
bool move_ground(std::vector<Surface>& surfaces, float& ground_y, float y, float width, float height, Refit&& refit) {
    if (!std::isfinite(y)) return false;
    ground_y = clampf(y, 0.0f, height);
    if (Surface* g = find_surface(std::span<Surface>(surfaces), GROUND_ID)) {
        g->x = 0.0f;
        g->y = ground_y;
        g->w = width;
        g->h = 0.0f;
        refit(*g);
    }
    return true;
}

template <class Surface>
bool move_ground(std::vector<Surface>& surfaces, float& ground_y, float y, float width, float height) {
    return move_ground(surfaces, ground_y, y, width, height, [](Surface&) {});
}

// --- points on the surfaces ----------------------------------------------------------------

// A random absolute x on the surface's spans, at least margin from both ends of the surface,
// uniform by length over the stretches left wider than 2 DIPs. One draw when there is such a
// stretch, none otherwise.
std::optional<float> random_span_x(const TrackedSurface& s, float margin, Rng& rng);
inline std::optional<float> random_span_x(const TrackedSurface& s, float margin, std::uint64_t& state) {
    Rng rng{state};
    const std::optional<float> x = random_span_x(s, margin, rng);
    state = rng.state;
    return x;
}

// The absolute point `offset` along the surface with that id, when it is seen and exposed there.
template <class Surface>
std::optional<Vec2> surface_point(std::span<const Surface> surfaces, std::uint64_t id, float offset) {
    for (const Surface& s : surfaces) {
        if (s.id != id) continue;
        if (!(offset >= 0.0f && offset <= s.w) || !s.seen || !s.spans_contain(s.x + offset)) return std::nullopt;
        return Vec2{s.x + offset, s.y};
    }
    return std::nullopt;
}

struct SurfacePoint {
    std::uint64_t surface = 0;
    float x = 0.0f;       // absolute
    float offset = 0.0f;  // relative to the surface's left end
};

// A random point on the exposed stretches of the seen surfaces that `keep` accepts, uniform by
// length over every span clipped `inset` DIPs inside its surface's ends and longer than
// `min_length`. One draw when there is such a stretch, none otherwise.
template <class Surface, class Keep>
std::optional<SurfacePoint> random_ledge_point(std::span<const Surface> surfaces, Rng& rng, float inset,
                                               float min_length, Keep&& keep) {
    float total = 0.0f;
    for (const Surface& s : surfaces) {
        if (!s.seen || !keep(s)) continue;
        for (const Span& sp : s.spans) {
            const float a = std::max(sp.x0, s.x + inset), b = std::min(sp.x1, s.x + s.w - inset);
            if (b - a > min_length) total += b - a;
        }
    }
    if (!(total > 0.0f)) return std::nullopt;
    float t = total * rng.next_f32();
    for (const Surface& s : surfaces) {
        if (!s.seen || !keep(s)) continue;
        for (const Span& sp : s.spans) {
            const float a = std::max(sp.x0, s.x + inset), b = std::min(sp.x1, s.x + s.w - inset);
            if (!(b - a > min_length)) continue;
            if (t <= b - a) return SurfacePoint{s.id, a + t, a + t - s.x};
            t -= b - a;
        }
    }
    return std::nullopt;  // float rounding left nothing
}

template <class Surface, class Keep>
std::optional<SurfacePoint> random_ledge_point(std::span<const Surface> surfaces, std::uint64_t& state, float inset,
                                               float min_length, Keep&& keep) {
    Rng rng{state};
    const std::optional<SurfacePoint> p = random_ledge_point(surfaces, rng, inset, min_length, keep);
    state = rng.state;
    return p;
}

// Which seen surface a falling thing crossed this frame at x, moving down from from_y to to_y:
// a surface whose edge lies in [from_y - slack, to_y] with an exposed span at x and that
// `keep` accepts. Topmost: the highest such edge (the first of equal ones); First: the first
// in the list.
enum class CrossRule : std::uint8_t { Topmost, First };

template <class Surface, class Keep>
const Surface* crossed_surface(std::span<const Surface> surfaces, float x, float from_y, float to_y, float slack,
                               CrossRule rule, Keep&& keep) {
    const Surface* best = nullptr;
    for (const Surface& s : surfaces) {
        if (!s.seen || !(s.y >= from_y - slack && s.y <= to_y) || !keep(s) || !s.spans_contain(x)) continue;
        switch (rule) {
            case CrossRule::First: return &s;
            case CrossRule::Topmost:
                if (best == nullptr || s.y < best->y) best = &s;
                break;
        }
    }
    return best;
}

template <class Surface>
const Surface* crossed_surface(std::span<const Surface> surfaces, float x, float from_y, float to_y, float slack,
                               CrossRule rule) {
    return crossed_surface(surfaces, x, from_y, to_y, slack, rule, [](const Surface&) { return true; });
}

}  // namespace tx
