#pragma once

// Motion of the scenes as functions of time: the curves of springs and
// eases, and the run of a scripted stretch of motion that plays only while
// its window is in use, banking the time played so that it can freeze and
// go on from the same moment.

#include <limits>
#include <optional>

namespace brx {

// A spring from 0 to 1, `t` seconds after it started: `response` is its
// period undamped, `damping` its damping fraction (1: no overshoot).
double springProgress(double t, double response, double damping);
// The ease-in-out curve (cubic Bézier 0.42, 0, 0.58, 1) at t in 0...1.
double easeInOut(double t);
// The ease-in curve (cubic Bézier 0.42, 0, 1, 1) at t in 0...1.
double easeIn(double t);
// An ease-in-out of `leg` seconds repeated `legs` times, each leg reversing
// the one before (0 to 1, 1 to 0, ...); after the last it rests at its end.
double swayProgress(double t, double leg, int legs);
// How far a tapped sun sits below its place, `t` seconds after the tap: 7
// points down over 0.22 s, then a bouncy spring (0.7 s, bounce 0.45) back.
double sunDipOffset(double t);

// A stretch of motion `end` seconds long. It is idle (showing the time
// played), or running from a moment on the continuous clock. A new run
// shows its end until it is restarted.
class SceneRun {
  public:
    explicit SceneRun(double end) : end_(end) {}

    double end() const { return end_; }
    void setEnd(double end) { end_ = end; }
    bool running() const { return since_.has_value(); }
    // The time banked so far (for tests).
    double played() const { return played_; }

    // Back to the start, idle.
    void restart() {
        played_ = 0;
        since_.reset();
    }
    // Shows `t`, idle.
    void showAt(double t) {
        played_ = t;
        since_.reset();
    }
    // Banks the stretch run so far; then runs on from `now` when `awake`
    // and the end is not reached.
    void update(bool awake, double now);
    // Banks and goes idle once the end is reached at `now`; true when it did.
    bool finish(double now);
    // The time shown at `now`, at most the end.
    double time(double now) const;

  private:
    double end_;
    double played_ = std::numeric_limits<double>::max();
    std::optional<double> since_;
};

} // namespace brx
