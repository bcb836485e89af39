#include "ui/Sandpiper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brx {
namespace {

struct PoseCase {
    bool clear;
    double t;
    SandpiperPose pose;
};

// Worked out by hand from the keys, the smoothstep, the water's edge and the
// gestures of each run.
const PoseCase kPoses[] = {
    // Waves run: resting at the first key while the water stands near its top.
    {false, 1.0, {0.34, 0.676737614791868, 1, 0, 0, false, 0, 0, 0, 0.59, false}},
    // Half-way from 0.34 to 0.48, stepping.
    {false, 2.0, {0.41, 0.647024870824435, 1, 0.986627592040485, 0, false, 0, 0, -0.789302073632388, 0.5, true}},
    // Pecking in segment 3 (c = 0.35), legs still.
    {false, 2.85, {0.48, 0.536360389693211, 1, 0, 0.654508497187473, false, 0, 0, 0, 0.412486707164209, false}},
    // Looking out in segment 5, having arrived walking left.
    {false, 7.0, {0.38, 0.523262385208132, -1, 0, 0, true, 0, 0, 0, 0.41, false}},
    // Bedtime run: walking up the beach.
    {true, 2.0,
     {0.307678437265214, 0.611359879789632, 1, 0.986627592040485, 0, false, 0, 0, -0.789302073632388,
      0.365877852522925, true}},
    // Head right down in the middle of the first of two pecks.
    {true, 3.45, {0.42, 0.62, 1, 0, 1, false, 0, 0, 0, 0.350702235141117, false}},
    // Crouched, the head a third of the way tucked, facing left.
    {true, 9.9, {0.5, 0.8, -1, 0, 0, false, 1, 0.3, 0, 0.358746667664357, false}},
};

void expectPose(const SandpiperPose& got, const SandpiperPose& want, const std::string& at) {
    constexpr double eps = 1e-9;
    EXPECT_NEAR(got.x, want.x, eps) << at;
    EXPECT_NEAR(got.y, want.y, eps) << at;
    EXPECT_EQ(got.facing, want.facing) << at;
    EXPECT_NEAR(got.stride, want.stride, eps) << at;
    EXPECT_NEAR(got.peck, want.peck, eps) << at;
    EXPECT_EQ(got.looking, want.looking) << at;
    EXPECT_NEAR(got.settle, want.settle, eps) << at;
    EXPECT_NEAR(got.tuck, want.tuck, eps) << at;
    EXPECT_NEAR(got.hop, want.hop, eps) << at;
    EXPECT_NEAR(got.waterline, want.waterline, eps) << at;
    EXPECT_EQ(got.walking, want.walking) << at;
}

TEST(Sandpiper, PoseAtFixedTimesMatchesTheTable) {
    for (const PoseCase& c : kPoses)
        expectPose(sandpiperPose(c.clear, c.t), c.pose,
                   (c.clear ? "bedtime at " : "waves at ") + std::to_string(c.t));
}

TEST(Sandpiper, TimesOutsideTheRunShowItsEnds) {
    const SandpiperPose start = sandpiperPose(false, -5);
    EXPECT_DOUBLE_EQ(start.x, 0.34);
    EXPECT_DOUBLE_EQ(start.y, 0.6);
    EXPECT_EQ(start.facing, 1);

    // The waves run ends standing at 0.48 by a calm sea, the lagging edge
    // winning the height.
    for (const double t : {18.0, 40.0, std::numeric_limits<double>::max(), std::nan("")}) {
        const SandpiperPose end = sandpiperPose(false, t);
        EXPECT_DOUBLE_EQ(end.x, 0.48);
        EXPECT_DOUBLE_EQ(end.waterline, 0.5);
        EXPECT_NEAR(end.y, 0.6082, 1e-4);
        EXPECT_FALSE(end.walking);
    }
    const SandpiperPose asleep = sandpiperPose(true, 1e9);
    EXPECT_DOUBLE_EQ(asleep.x, 0.5);
    EXPECT_DOUBLE_EQ(asleep.y, 0.8);
    EXPECT_EQ(asleep.settle, 1);
    EXPECT_EQ(asleep.tuck, 1);
    EXPECT_EQ(asleep.facing, -1);
}

TEST(Sandpiper, AtAKeyTimeTheNextSegmentApplies) {
    // 2.4 s ends a walk: the arrival instant is a rest.
    EXPECT_FALSE(sandpiperPose(false, 2.4).walking);
    EXPECT_DOUBLE_EQ(sandpiperPose(false, 2.4).x, 0.48);
    // 1.6 s starts one: its first instant is walking.
    EXPECT_TRUE(sandpiperPose(false, 1.6).walking);
    EXPECT_DOUBLE_EQ(sandpiperPose(false, 1.6).x, 0.34);
}

TEST(Sandpiper, FootprintsOnlyWhileWalkingAtBedtimeAlternatingAboutThePath) {
    EXPECT_TRUE(sandpiperFootprints(false, 100).empty());
    EXPECT_TRUE(sandpiperFootprints(true, 0.5).empty());
    const std::span<const Footprint> all = sandpiperFootprints(true, 11);
    ASSERT_FALSE(all.empty());
    for (std::size_t k = 0; k < all.size(); ++k) {
        const Footprint& f = all[k];
        // Each print lies 0.012 off the bird's path at one of the walks.
        bool onAWalk = false;
        for (int step = 0; step * 0.16 < 11; ++step) {
            const SandpiperPose p = sandpiperPose(true, step * 0.16);
            if (p.walking && std::abs(p.x - f.x) < 1e-12 && std::abs(std::abs(f.y - p.y) - 0.012) < 1e-12)
                onAWalk = true;
        }
        EXPECT_TRUE(onAWalk) << k;
    }
    EXPECT_LT(all[0].y, sandpiperPose(true, 0.8).y); // the first sits above the path
    EXPECT_GT(all[1].y, sandpiperPose(true, 0.96).y);
    // Walks: 0.8–3.0, 4.2–5.4 and 6.9–8.4 s; none after the last.
    EXPECT_EQ(sandpiperFootprints(true, 8.5).size(), all.size());
    EXPECT_LT(sandpiperFootprints(true, 4.0).size(), sandpiperFootprints(true, 5.0).size());
    EXPECT_EQ(sandpiperFootprints(true, 4.0).size(), sandpiperFootprints(true, 4.2).size());
    EXPECT_EQ(all.back().facing, -1);
}

} // namespace
} // namespace brx
