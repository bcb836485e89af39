#pragma once

// A clock for the gallery's pictures that stands still, so that every
// picture shows the same moment and no countdown moves while it is taken.

#include "foundation/Clock.h"
#include "model/OwnedModel.h"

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

#include "foundation/Timestamp.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"

// A model on the still clock, its present moment set: made for one picture
// and owned by whoever takes it.
inline brx::AppModel* newStillModel() {
    brx::AppModelEnv env;
    env.clock = &GalleryStillClock::shared();
    auto* model = brx::newModel(env);
    const brx::Timestamp now = GalleryStillClock::shared().now();
    coreState(*model).exactNow = now;
    coreState(*model).setShownNow(now);
    return model;
}
