#include "tests/support/DayWorld.h"
#include "foundation/Timestamp.h"
#include "model/AppModelEnv.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include <memory>

#include "model/CoreState.h"
#include "state/Preferences.h"

namespace brx::test {

void DayWorld::start(Timestamp now) {
    // The start reads the clock for today's day notes.
    world.clock.advance(now - world.clock.now());
    AppModelEnv env = world.env();
    env.defaults = &defaults;
    model = makeModel(env);
    coreState(*model).savingStopped = true;
    coreState(*model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.morningHour = 8;
        p.morningMinute = 45;
        p.shutdownHour = 16;
        p.shutdownMinute = 30;
    });
    setNow(*model, now);
}

} // namespace brx::test
