#pragma once

// A clock for the gallery's pictures that stands still, so that every
// picture shows the same moment and no countdown moves while it is taken.

#include "foundation/Clock.h"

#include <functional>

class GalleryStillClock final : public brx::Clock {
public:
    brx::Timestamp now() const override { return brx::Timestamp::fromUnixSeconds(1781000000); }
    double continuousNow() const override { return 0; }
    void callAfter(double, QObject*, std::function<void()>) override {}

    static GalleryStillClock& shared() {
        static GalleryStillClock clock;
        return clock;
    }
};

#include "model/AppModel.h"
#include "model/CoreState.h"

// A model on the still clock, its present moment set: made for one picture
// and owned by whoever takes it.
inline brx::AppModel* newStillModel() {
    brx::AppModel::Env env;
    env.clock = &GalleryStillClock::shared();
    auto* model = new brx::AppModel(env);
    const brx::Timestamp now = GalleryStillClock::shared().now();
    model->core().exactNow = now;
    model->core().setShownNow(now);
    return model;
}
