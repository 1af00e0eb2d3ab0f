/*
 * Works out which parts of a surface's top edge are exposed and picks random places on them.
 * expose_spans() starts from visible_stretch(), has cut_spans() take out each covering window, and
 * stores what is left in the surface. random_span_x() only reads those stored spans, so they must
 * be exposed again after windows move.
 */
#include "base/surfaces.h"

namespace tx {

Span visible_stretch(const TrackedSurface& s, float width) {
    const float end = s.x + s.w;
    return Span{std::max(s.x, 0.0f), std::isnan(width) ? end : std::min(end, width)};
}

void cut_spans(std::vector<Span>& spans, float cut_x0, float cut_x1) {
    std::size_t n = spans.size();
    for (std::size_t k = 0; k < n;) {
        // A copy, because the code below overwrites spans[k] and the insert may reallocate the
        // vector.
        const Span sp = spans[k];
        if (sp.x0 >= cut_x1 || cut_x0 >= sp.x1) {
            ++k;
            continue;
        }
        const bool left = cut_x0 > sp.x0, right = sp.x1 > cut_x1;
        // Cutting [40, 60] out of [0, 100] leaves [0, 40] and [60, 100]; k steps over both, and n
        // grows so that the last spans are still visited.
        if (left && right) {
            spans[k] = Span{sp.x0, cut_x0};
            spans.insert(spans.begin() + static_cast<std::ptrdiff_t>(k) + 1, Span{cut_x1, sp.x1});
            k += 2;
            ++n;
        } else if (left) {
            spans[k++] = Span{sp.x0, cut_x0};
        } else if (right) {
            spans[k++] = Span{cut_x1, sp.x1};
        } else {
            // k stays, as the next span slides into this place.
            spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(k));
            --n;
        }
    }
}

void expose_spans(TrackedSurface& s, std::span<const WindowRect> window_list, float width, float height,
                  float min_span) {
    s.spans.clear();
    // The negated test also turns away a y that is NaN.
    if (!s.seen || s.y > height + 1.0f || !(s.y > LEDGE_HEADROOM)) return;
    const Span whole = visible_stretch(s, width);
    if (!(whole.x0 < whole.x1)) return;
    s.spans.push_back(whole);
    // The overlay lies behind every window, so any other window over the edge hides it,
    // whatever its place in the stacking order.
    for (const WindowRect& o : window_list) {
        if (s.spans.empty()) break;
        // An entry without width covers nothing; cutting it would only split a span in two.
        if (o.id == s.id || !(o.w > 0.0f) || !(o.y < s.y && s.y <= o.y + o.h)) continue;
        cut_spans(s.spans, o.x, o.x + o.w);
    }
    // Filtered after the last cut, since every cut can narrow a span further.
    std::erase_if(s.spans, [&](const Span& sp) { return !(sp.x1 - sp.x0 > min_span); });
}

std::optional<float> random_span_x(const TrackedSurface& s, float margin, Rng& rng) {
    if (s.spans.empty()) return std::nullopt;
    const float lo = s.x + margin, hi = s.x + s.w - margin;
    // At most a handful of spans per surface: clip them on the stack.
    constexpr std::size_t LOCAL = 16;
    Span local[LOCAL];
    std::vector<Span> more;
    std::size_t kept = 0;
    float total = 0.0f;
    for (const Span& sp : s.spans) {
        const float a = std::isnan(lo) ? sp.x0 : std::max(sp.x0, lo);
        const float b = std::isnan(hi) ? sp.x1 : std::min(sp.x1, hi);
        if (!(b - a > 2.0f)) continue;
        if (kept < LOCAL) local[kept] = Span{a, b};
        else more.push_back(Span{a, b});
        // Counts both stores, so the 17th stretch is more[0] in the walk below.
        ++kept;
        total += b - a;
    }
    if (!(total > 0.0f)) return std::nullopt;
    // For stretches [0, 30] and [50, 120], r = 45 passes the first, leaving 15, and lands at 65.
    float r = total * rng.next_f32();
    for (std::size_t i = 0; i < kept; ++i) {
        const Span sp = i < LOCAL ? local[i] : more[i - LOCAL];
        const float wdt = sp.x1 - sp.x0;
        if (wdt >= r) return sp.x0 + r;
        r -= wdt;
    }
    // Reached when rounding leaves r just above the last width.
    return std::nullopt;
}

}  // namespace tx
