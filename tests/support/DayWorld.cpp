#include "tests/support/DayWorld.h"

#include "model/CoreState.h"
#include "state/Preferences.h"

namespace brx::test {

void DayWorld::start(Timestamp now) {
    // The start reads the clock for today's day notes.
    world.clock.advance(now - world.clock.now());
    AppModel::Env env = world.env();
    env.defaults = &defaults;
    model = std::make_unique<AppModel>(env);
    model->core().savingStopped = true;
    model->core().mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.morningHour = 8;
        p.morningMinute = 45;
        p.shutdownHour = 16;
        p.shutdownMinute = 30;
    });
    setNow(*model, now);
}

} // namespace brx::test
