// The last-looked time: which items count as new, and the look itself, kept
// across a restart.
#include "model/records/LastLooked.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "platform/UserDefaults.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(LastLooked, OnlyARealItemAddedStrictlyAfterTheLookIsNew) {
    test::ModelWorld world;
    AppModel model(world.env());
    const Timestamp looked = test::local(test::kWednesday, 10, 0);
    struct Case {
        const char* name;
        std::optional<Timestamp> lastLookedAt;
        std::optional<Timestamp> addedAt;
        bool isDemo;
        bool isNew;
    };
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
        model.day().setLastLookedAt(c.lastLookedAt);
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
    AppModel::Env env = world.env();
    env.defaults = &defaults;
    const Timestamp now = test::local(test::kWednesday, 10, 0);
    Timestamp looked;
    {
        AppModel model(env);
        test::setNow(model, now);
        Loop item = test::loop("a");
        item.addedAt = now - 60;
        model.core().setLoops({item});
        model.day().setLastLookedAt(now - 120);
        ASSERT_TRUE(model.core().pill().hasNew);

        test::setNow(model, now + 30);
        shell::markLooked(model);
        looked = now + 30;
        EXPECT_EQ(model.day().lastLookedAt(), looked);
        EXPECT_FALSE(model.core().pill().hasNew);
        EXPECT_EQ(defaults.doubleValue(QStringLiteral("lastLookedAt")), looked.seconds);
    }
    AppModel restarted(env);
    EXPECT_EQ(restarted.day().lastLookedAt(), looked);
}

} // namespace
} // namespace brx
