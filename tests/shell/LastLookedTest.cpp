// The last-looked time: which items count as new, and the look itself, kept
// across a restart.
#include "model/records/LastLooked.h"

#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "platform/UserDefaults.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

// The rows share one model, so each sets the look time afresh and builds its own item. The item is
// handed straight to isNewSinceLooked and never added to the model.
TEST(LastLooked, OnlyARealItemAddedStrictlyAfterTheLookIsNew) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    const Timestamp looked = test::local(test::kWednesday, 10, 0);
    struct Case {
        const char* name;
        std::optional<Timestamp> lastLookedAt;
        std::optional<Timestamp> addedAt;
        bool isDemo;
        bool isNew;
    };
    // With the look at 10:00:00, an item added at 10:00:01 is new and one added at 10:00:00 is
    // not. A sample is left out even with a later time, and a missing time on either side gives
    // false.
    const std::vector<Case> cases = {
        {"a second after", looked, looked + 1, false, true},
        {"a second before", looked, looked - 1, false, false},
        {"the same instant", looked, looked, false, false},
        {"a sample", looked, looked + 1, true, false},
        {"no added time", looked, std::nullopt, false, false},
        {"never looked", std::nullopt, looked + 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dayState(model).setLastLookedAt(c.lastLookedAt);
        Loop item = test::loop("a");
        item.addedAt = c.addedAt;
        item.isDemo = c.isDemo;
        EXPECT_EQ(shell::isNewSinceLooked(model, item), c.isNew);
    }
}

TEST(LastLooked, ALookIsRecordedAndOutlivesARestart) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    test::ModelWorld world;
    AppModelEnv env = world.env();
    // Both models below are built from this env, so this one defaults object is what carries the
    // look from the first to the second.
    env.defaults = &defaults;
    const Timestamp now = test::local(test::kWednesday, 10, 0);
    Timestamp looked;
    {
        OwnedModel modelOwned(env);
        AppModel& model = *modelOwned;
        test::setNow(model, now);
        Loop item = test::loop("a");
        // Added at 09:59 with the last look at 09:58, so the pill starts out with something new.
        item.addedAt = now - 60;
        coreState(model).setLoops({item});
        dayState(model).setLastLookedAt(now - 120);
        ASSERT_TRUE(coreState(model).pill().hasNew);

        // The clock moves to 10:00:30 so that the recorded look differs from both the earlier look
        // and the item's added time.
        test::setNow(model, now + 30);
        shell::markLooked(model);
        looked = now + 30;
        EXPECT_EQ(dayState(model).lastLookedAt(), looked);
        EXPECT_FALSE(coreState(model).pill().hasNew);
        EXPECT_EQ(defaults.doubleValue(QStringLiteral("lastLookedAt")), looked.seconds);
    }
    // The first model is gone by now, and nothing here sets a look on the second, so the time has
    // to come out of the env.
    OwnedModel restartedOwned(env);
    AppModel& restarted = *restartedOwned;
    EXPECT_EQ(dayState(restarted).lastLookedAt(), looked);
}

} // namespace
} // namespace brx
