/*
 * Checks the draw-order sorts on small local structs that carry a sort key and a tag. Each pointer
 * test fills a list, takes pointers into it, sorts the pointers and reads the tags back, so the
 * expected values are the original list positions. Ties and special floats are mixed in because
 * the resulting order must be fully determined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/sort.h"

namespace {

struct Creature {
    int species = 0;
    float growth = 1.0f;
    int tag = 0;
};
struct Surface {
    float y = 0.0f;
    int tag = 0;
};
struct Plant {
    float size = 0.0f;
    int tag = 0;
};

template <class T>
std::vector<int> tags(const std::vector<T*>& refs) {
    std::vector<int> out;
    for (const T* r : refs) out.push_back(r->tag);
    return out;
}

}  // namespace

TEST(Sort, CreatureSizeFollowsGrowthAndSpecies) {
    EXPECT_NEAR(tx::creature_draw_size(1, 0.0f), 27.9f, 1e-4);
    EXPECT_NEAR(tx::creature_draw_size(4, 1.0f), 32.24f, 1e-4);
    // Growth is limited to 0..1 before it sets the size: 1.7 counts as 1, -0.5 as 0, and NaN as 0
    // too.
    EXPECT_EQ(tx::creature_draw_size(0, 1.7f), tx::creature_draw_size(0, 1.0f));
    EXPECT_EQ(tx::creature_draw_size(0, -0.5f), tx::creature_draw_size(0, 0.0f));
    EXPECT_EQ(tx::creature_draw_size(2, NAN), tx::creature_draw_size(2, 0.0f));

    std::vector<Creature> list = {{1, 0.0f, 0}, {4, 1.0f, 1}, {0, 1.0f, 2}, {4, 1.0f, 3}};
    std::vector<Creature*> refs;
    // The pointers refer to the vector's own elements, so the list must not grow once they are
    // taken.
    for (auto& c : list) refs.push_back(&c);
    tx::sort_creatures_by_size<Creature>(refs);
    // Largest first: species 0 at full growth, then the two of 32.24, then the 27.9.
    EXPECT_EQ(tags(refs), (std::vector<int>{2, 1, 3, 0}));  // equal sizes keep list order
}

TEST(Sort, SurfacesHighestFirstStableOnTies) {
    std::vector<Surface> list = {{300, 0}, {120, 1}, {300, 2}, {-0.0f, 3}, {0.0f, 4}, {NAN, 5}};
    std::vector<Surface*> refs;
    for (auto& s : list) refs.push_back(&s);
    tx::sort_surfaces_by_top<Surface>(refs);
    // -0 before +0; a positive NaN after every number.
    EXPECT_EQ(tags(refs), (std::vector<int>{3, 4, 1, 0, 2, 5}));

    std::vector<Surface*> empty;
    tx::sort_surfaces_by_top<Surface>(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(Sort, PlantsLargestFirstWithNaNOnTop) {
    std::vector<Plant> list = {{5, 0}, {NAN, 1}, {INFINITY, 2}, {9, 3}};
    std::vector<Plant*> refs;
    for (auto& p : list) refs.push_back(&p);
    tx::sort_plants_by_size<Plant>(refs);
    EXPECT_EQ(tags(refs), (std::vector<int>{1, 2, 3, 0}));
}

TEST(Sort, HerdPairsNearestFirst) {
    // The ids 11 and 12 tie at 2 and must stay in that order.
    std::vector<tx::NearPair> pairs = {{10, 5}, {11, 2}, {12, 2}, {13, 9}};
    tx::sort_nearest_first(pairs);
    std::vector<std::uint32_t> ids;
    for (const auto& p : pairs) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{11, 12, 10, 13}));
}

// Lists up to the small-sort size are sorted without a buffer, longer ones by the library; both
// give the one stable order, ties in list order, whatever the length.
TEST(Sort, SmallAndLargeListsAgree) {
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}, tx::SMALL_SORT,
                                tx::SMALL_SORT + 1, std::size_t{1000}}) {
        std::vector<Plant> list(n);
        // 7919 leaves 2 on division by 13, so the sizes run 0, 2, 4 ... 12, 1, 3 and repeat after
        // 13 entries; longer lists therefore hold ties, which the tags tell apart.
        for (std::size_t i = 0; i < n; ++i) list[i] = {static_cast<float>((i * 7919) % 13), static_cast<int>(i)};
        std::vector<Plant*> refs;
        for (auto& p : list) refs.push_back(&p);
        // Copied before either sort runs, so both start from the same order.
        std::vector<Plant*> want = refs;
        std::stable_sort(want.begin(), want.end(), [](const Plant* a, const Plant* b) { return a->size > b->size; });
        tx::sort_plants_by_size<Plant>(refs);
        EXPECT_EQ(tags(refs), tags(want)) << n;
    }
}
