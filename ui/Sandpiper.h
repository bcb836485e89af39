#pragma once

// The sandpiper of the beach scene: two scripted runs, each a pure function
// of the time since the run began, so that a scene can pause, resume or jump
// to the end and always draw the same bird for the same time. While the list
// holds work the bird runs with the waves (18 s); once it is clear it walks
// up the beach leaving footprints and falls asleep (11 s).
//
// Positions are fractions: x of the scene's width from the left, y of the
// scene band's height from the top (larger y is further up the beach, away
// from the sea).

#include <span>

class QPainter;

namespace brx {

struct SandpiperKey {
    double time = 0; // seconds from the run's start
    double x = 0;
    double y = 0;
    bool followsWater = false; // the height comes from the water's edge
};

struct SandpiperPose {
    double x = 0;
    double y = 0;
    double facing = 1;    // +1 right, −1 left
    double stride = 0;    // leg swing, −1 to 1
    double peck = 0;      // 0 to 1, head down to the sand
    bool looking = false; // head turned to the viewer
    double settle = 0;    // 0 to 1, crouching down to sleep
    double tuck = 0;      // 0 to 1, head tucked back, eye closing
    double hop = 0;       // 0 or below, the body's lift while stepping
    double waterline = 0; // the water's edge now
    bool walking = false; // travelling between two keys
};

struct Footprint {
    double x = 0;
    double y = 0;
    double facing = 1;
};

inline constexpr double kWavesRunEnd = 18;
inline constexpr double kBedtimeRunEnd = 11;

// The run's keys: the waves run (list not clear) or the bedtime run.
std::span<const SandpiperKey> sandpiperKeys(bool clear);
// The run's length in seconds.
double sandpiperRunEnd(bool clear);

// The water's edge at run time t (t held to the run).
double sandpiperWaterline(bool clear, double t);
// The bird at run time t (t held to the run; a time that is not a number
// shows the end).
SandpiperPose sandpiperPose(bool clear, double t);
// The footprints left up to run time t, oldest first; none in the waves run.
// Computed once for the process.
std::span<const Footprint> sandpiperFootprints(bool clear, double t);

// Draws the bird in `pose` with its feet at the painter's origin, facing
// right, about 20 units tall: the caller moves, scales and mirrors the painter
// (a negative x scale for a bird facing left). `night`: its dark colours.
void drawSandpiper(QPainter& painter, const SandpiperPose& pose, bool night);

} // namespace brx
