/*
 * Maps a time to a point on a curve, and keeps count of how much of a scripted run has played. The
 * curves hold no state. SceneRun adds a banked time to the stretch since its last start, so it can
 * stop and go on without losing its place.
 */
#include "ui/SceneMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brx {

namespace {


// y of the cubic Bézier (0,0) (x1,y1) (x2,y2) (1,1) where its x is t.
double bezier(double t, double x1, double y1, double x2, double y2) {
    // Written as a negation so that a NaN also gives 0.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    const auto at = [](double u, double p1, double p2) {
        const double v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    double lo = 0, hi = 1, u = t;
    for (int i = 0; i < 60; ++i) { // bisection: exact enough and never diverges
        u = (lo + hi) / 2;
        if (at(u, x1, x2) < t)
            lo = u;
        else
            hi = u;
    }
    return at(u, y1, y2);
}

} // namespace

double springProgress(double t, double response, double damping) {
    if (t <= 0)
        return 0;
    const double w0 = 2 * std::numbers::pi / response;
    // From 1 up, wd below would be zero or not a number.
    if (damping >= 1)
        return 1 - std::exp(-w0 * t) * (1 + w0 * t);
    const double wd = w0 * std::sqrt(1 - damping * damping);
    return 1 - std::exp(-damping * w0 * t) * (std::cos(wd * t) + damping * w0 / wd * std::sin(wd * t));
}

double easeInOut(double t) { return bezier(t, 0.42, 0, 0.58, 1); }
double easeIn(double t) { return bezier(t, 0.42, 0, 1, 1); }

double swayProgress(double t, double leg, int legs) {
    if (t <= 0)
        return 0;
    const double done = t / leg;
    if (done >= legs)
        return legs % 2 == 1 ? 1 : 0;
    // With legs of 2 s, t = 3 gives done = 1.5: the second leg, halfway, running back from 1.
    const int n = int(std::floor(done));
    const double e = easeInOut(done - n);
    return n % 2 == 0 ? e : 1 - e;
}

double sunDipOffset(double t) {
    if (t <= 0)
        return 0;
    if (t < 0.22)
        return 7 * easeInOut(t / 0.22);
    // The damping of 0.55 lets the spring pass 1, so the offset dips below 0 before it settles.
    return 7 * (1 - springProgress(t - 0.22, 0.7, 1 - 0.45));
}

void SceneRun::update(bool awake, double now) {
    if (since_) {
        played_ += now - *since_;
        since_.reset();
    }
    // A new run has the largest double banked, so it stays idle here until restart() or showAt()
    // lowers that.
    if (awake && played_ < end_)
        since_ = now;
}

bool SceneRun::finish(double now) {
    if (!since_ || played_ + (now - *since_) < end_)
        return false;
    played_ += now - *since_;
    since_.reset();
    return true;
}

double SceneRun::time(double now) const {
    const double t = played_ + (since_ ? now - *since_ : 0);
    return std::min(t, end_);
}

} // namespace brx
