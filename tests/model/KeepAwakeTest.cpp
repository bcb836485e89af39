/*
 * Checks when the computer is kept awake for coding agents. On each tick updateKeepAwake weighs
 * the settings, the running agents, the open relays and the battery, then takes or releases a
 * single assertion, whose id stays in awakeAssertion. The fixture replaces the system's power
 * services with fakes and moves exactNow by hand, so hours pass without waiting. Separate tests
 * cover the battery rule, the reading of a sysfs folder and, where logind is present, a real
 * inhibitor.
 */
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/OwnedModel.h"
#include "platform/PowerAssertion.h"
#include "tests/support/FakePower.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

using namespace brx;
using brx::test::FakePowerAssertions;
using brx::test::FakePowerSource;

namespace {

constexpr double kStart = 800'000'000;

class KeepAwake : public ::testing::Test {
  protected:
    // Starts with the setting on and demo mode off, so that only work and power decide until a
    // test changes one of them. The model gets pointers to the fakes, which are members and last
    // as long as the test.
    void SetUp() override {
        coreState(model).mutatePrefs([&](Preferences& p) { p.keepAwakeForAgents = true; });
        coreState(model).mutatePrefs([&](Preferences& p) { p.demoMode = false; });
        powerAssertions(model) = &assertions;
        powerSource(model) = &power;
        coreState(model).exactNow = Timestamp{kStart};
    }

    // Both times are taken from the current exactNow, so set the clock first. A second call with
    // the same key replaces that agent; another key adds one.
    void agentStarted(double secondsAgo, const QString& key = QStringLiteral("a")) {
        coreState(model).mutateAgentsWorking([&](TextMap<AgentWork>& w) {
            w[key] = AgentWork{LoopSource::claudeCode, QStringLiteral("repo"),
                               coreState(model).exactNow - secondsAgo, coreState(model).exactNow};
        });
    }
    // There is one relay key, so a second call replaces the first relay instead of adding another.
    void relayAsked(double secondsAgo, std::optional<QString> settled = std::nullopt) {
        AgentRelay relay;
        relay.channel = QStringLiteral("D1");
        relay.ts = QStringLiteral("1.2");
        relay.askedAt = coreState(model).exactNow - secondsAgo;
        relay.settled = std::move(settled);
        coreState(model).agentRelays[QStringLiteral("r")] = relay;
    }
    // `n` ticks, one second apart; the clock ends on the last one.
    void tick(int n = 1) {
        // The clock moves before the update, so what was x seconds old when tick was called is x +
        // 1 at the first look.
        for (int i = 0; i < n; ++i) {
            coreState(model).exactNow = coreState(model).exactNow + 1;
            updateKeepAwake(model);
        }
    }
    bool held() const { return agentsState(model).awakeAssertion.has_value(); }

    OwnedModel modelOwned;
    // Must stay below modelOwned: members are set up in the order they are declared, and this
    // refers into it.
    AppModel& model = *modelOwned;
    FakePowerAssertions assertions;
    FakePowerSource power; // on mains power until a test says otherwise
};

TEST_F(KeepAwake, AgentWorkCountsForEightHours) {
    // 28739 s now and 28740 s after the tick, 60 s short of the eight hours.
    agentStarted(7 * 3600 + 59 * 60 - 1); // 7 h 59 m on the tick below
    tick();
    EXPECT_TRUE(held());
    EXPECT_EQ(assertions.lastReason(), QStringLiteral("Brenvix: a coding agent is working"));
    EXPECT_EQ(assertions.held().size(), 1u);
    EXPECT_EQ(*agentsState(model).awakeAssertion, *assertions.held().begin());

    // Counted from the agent's own start, so this look comes at 28799 s, the last full second that
    // counts.
    coreState(model).exactNow =
        Timestamp{coreState(model).agentsWorking().begin()->second.since.seconds + 28799};
    updateKeepAwake(model);
    EXPECT_TRUE(held());
    coreState(model).exactNow = coreState(model).exactNow + 1; // 28800 s exactly: no longer counts
    updateKeepAwake(model);
    EXPECT_FALSE(held());
    EXPECT_TRUE(assertions.held().empty());
    EXPECT_EQ(assertions.releases(), 1);

    // One fresh agent among stale ones is enough.
    agentStarted(10, QStringLiteral("b"));
    tick();
    EXPECT_TRUE(held());
}

// Asked 300 s ago, the relay still counts at 359 s and stops at 360 s.
TEST_F(KeepAwake, UnsettledRelayCountsForUnderSixMinutes) {
    relayAsked(5 * 60);
    updateKeepAwake(model);
    EXPECT_TRUE(held());
    coreState(model).exactNow = coreState(model).exactNow + 59;
    updateKeepAwake(model);
    EXPECT_TRUE(held());
    coreState(model).exactNow = coreState(model).exactNow + 1; // 6 minutes
    updateKeepAwake(model);
    EXPECT_FALSE(held());

    // Only a minute old, so its age would let it count; being settled is what stops it. The number
    // of takes stays at one.
    relayAsked(60, QStringLiteral("answered"));
    tick();
    EXPECT_FALSE(held());
    EXPECT_EQ(assertions.takes(), 1);
}

TEST_F(KeepAwake, OneAssertionWhileHeldAndNoneWithoutWork) {
    // Attempts are checked, not takes: without work the system must not even be asked.
    tick(5);
    EXPECT_EQ(assertions.attempts(), 0);
    agentStarted(0);
    tick(300);
    EXPECT_EQ(assertions.takes(), 1);
    EXPECT_EQ(assertions.held().size(), 1u);
    coreState(model).setAgentsWorking({});
    tick(3);
    EXPECT_EQ(assertions.releases(), 1);
    EXPECT_FALSE(held());
}

TEST_F(KeepAwake, SettingOffOrDemoModeReleasesOnTheNextTick) {
    agentStarted(0);
    tick();
    ASSERT_TRUE(held());
    coreState(model).mutatePrefs([&](Preferences& p) { p.keepAwakeForAgents = false; });
    tick();
    EXPECT_FALSE(held());
    // The agent is still working, so a setting that was looked at only once would show up here as
    // a second take.
    tick(5);
    EXPECT_EQ(assertions.takes(), 1);

    coreState(model).mutatePrefs([&](Preferences& p) { p.keepAwakeForAgents = true; });
    tick();
    EXPECT_TRUE(held());
    coreState(model).mutatePrefs([&](Preferences& p) { p.demoMode = true; });
    // The answer changes at once, while the assertion itself is released by the next update.
    EXPECT_FALSE(wantsKeepAwake(model));
    tick();
    EXPECT_FALSE(held());
    EXPECT_TRUE(assertions.held().empty());
}

// Looks at the power supply are 60 s apart, so a change in either direction can go unnoticed for
// up to a minute.
TEST_F(KeepAwake, BatteryExaminedAtMostOnceAMinute) {
    agentStarted(0);
    power.setBattery(20, 100);
    updateKeepAwake(model); // the first tick looks
    EXPECT_EQ(power.reads(), 1);
    EXPECT_EQ(agentsState(model).powerCheckedAt, coreState(model).exactNow);
    EXPECT_TRUE(held());

    // 1990 of 10000 is 19.9 %, below the limit of 20 %. During the next 59 ticks the old answer
    // still holds.
    power.setBattery(1990, 10000);
    tick(59);
    EXPECT_EQ(power.reads(), 1);
    EXPECT_TRUE(held()); // not seen yet
    tick();              // 60 s after the last look
    EXPECT_EQ(power.reads(), 2);
    EXPECT_FALSE(agentsState(model).powerAllowsAwake);
    EXPECT_FALSE(held());

    // Mains power would allow it at once, but the refusal stays until the third look, 60 s after
    // the second.
    power.setMains();
    tick(59);
    EXPECT_FALSE(held());
    tick();
    EXPECT_TRUE(held());
    EXPECT_EQ(power.reads(), 3);
    EXPECT_EQ(assertions.takes(), 2);
}

TEST_F(KeepAwake, FailedTakeIsRetriedEveryTick) {
    agentStarted(0);
    assertions.setFailing(true);
    // Three ticks make three attempts. Once taking works again, the first tick makes the fourth
    // and the next two make none.
    tick(3);
    EXPECT_FALSE(held());
    EXPECT_EQ(assertions.attempts(), 3);
    assertions.setFailing(false);
    tick(3);
    EXPECT_TRUE(held());
    EXPECT_EQ(assertions.attempts(), 4);
}

TEST_F(KeepAwake, AnAssertionTheSystemRefusedLaterIsAskedForAgain) {
    agentStarted(0);
    tick();
    ASSERT_TRUE(held());
    // The model still has the id at this point. The next tick has to notice that the assertion is
    // gone and take a new one, not rely on the stored id.
    assertions.drop(*assertions.held().begin());
    tick();
    EXPECT_TRUE(held());
    EXPECT_EQ(assertions.takes(), 2);
}

TEST(PowerAllowsKeepAwake, DecidedByTheFirstBatteryWithBothNumbers) {
    using R = BatteryReading;
    const auto battery = [](std::vector<R> readings, bool mains = false) {
        return std::optional<PowerSnapshot>(PowerSnapshot{mains, std::move(readings)});
    };
    const QString b = QStringLiteral("BAT");
    // Guards against overflow: a current value near this size times 100 does not fit in a qint64.
    // A fifth of it is rounded down, so that row lies just under 20 % and must be refused.
    const qint64 huge = std::numeric_limits<qint64>::max();
    // Without usable numbers the answer is yes. Shares must not be rounded before the comparison:
    // 19.9 % is refused and 20.0 % allowed. Batteries with a maximum of 0 or a missing number are
    // passed over, and the first complete one decides even if a later one is nearly empty.
    struct Case {
        const char* what;
        std::optional<PowerSnapshot> snapshot;
        bool allows;
    } cases[] = {
        {"nothing known", std::nullopt, true},
        {"no supplies", battery({}), true},
        {"mains beats a low battery", battery({R{b, 1, 100}}, true), true},
        {"20 %", battery({R{b, 20, 100}}), true},
        {"19 %", battery({R{b, 19, 100}}), false},
        {"19.9 %", battery({R{b, 1990, 10000}}), false},
        {"20.0 %", battery({R{b, 2000, 10000}}), true},
        {"odd maximum, just under", battery({R{b, 1, 7}}), false}, // 14 %
        {"odd maximum, just over", battery({R{b, 2, 7}}), true},   // 28 %
        {"maximum 0 skipped", battery({R{b, 0, 0}}), true},
        {"maximum 0 skipped, next decides", battery({R{b, 50, 0}, R{b, 10, 100}}), false},
        {"numbers missing skipped", battery({R{b, std::nullopt, 100}, R{b, 5, std::nullopt}}), true},
        {"first complete one decides", battery({R{b, 90, 100}, R{b, 1, 100}}), true},
        {"huge numbers", battery({R{b, huge / 5, huge}}), false},
        {"huge numbers full", battery({R{b, huge, huge}}), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(powerAllowsKeepAwake(c.snapshot), c.allows) << c.what;
}

namespace {

// Makes the folders as needed and ends the text with a newline, as sysfs does, so the reader has
// to cope with one. A failed ASSERT leaves only this helper, not the test that called it.
void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text + "\n");
}

} // namespace

TEST(SysfsPowerSource, ReadsMainsAndSystemBatteries) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A folder that does not exist gives no snapshot at all, which is not the same as a snapshot
    // without batteries.
    EXPECT_EQ(SysfsPowerSource(root.filePath(QStringLiteral("missing"))).snapshot(), std::nullopt);

    const QString r = root.path();
    write(r + "/devices/AC/type", "Mains");
    write(r + "/devices/AC/online", "0");
    write(r + "/devices/BAT0/type", "Battery");
    // capacity wins over the energy pair: the result is 57 of 100, not the 1 of 2 written below.
    write(r + "/devices/BAT0/capacity", "57");
    write(r + "/devices/BAT0/energy_now", "1");
    write(r + "/devices/BAT0/energy_full", "2");
    write(r + "/devices/BAT1/type", "Battery");
    write(r + "/devices/BAT1/energy_now", "300");
    write(r + "/devices/BAT1/energy_full", "1000");
    write(r + "/devices/BAT2/type", "Battery");
    // Some batteries report charge instead of energy; the pair is used in the same way, here 40 of
    // 80.
    write(r + "/devices/BAT2/charge_now", "40");
    write(r + "/devices/BAT2/charge_full", "80");
    write(r + "/devices/BAT3/type", "Battery");
    write(r + "/devices/BAT3/energy_now", "40"); // no full: no numbers
    write(r + "/devices/hidpp_battery_0/type", "Battery");
    // This scope marks the battery of an attached device, not the computer's own. It is left out,
    // so its 3 % cannot count as the computer running low.
    write(r + "/devices/hidpp_battery_0/scope", "Device");
    write(r + "/devices/hidpp_battery_0/capacity", "3");
    const QString classFolder = r + "/class";
    QDir().mkpath(classFolder);
    // As in sysfs, the class folder holds links to the devices.
    for (const char* name : {"AC", "BAT0", "BAT1", "BAT2", "BAT3", "hidpp_battery_0"})
        ASSERT_TRUE(QFile::link(r + "/devices/" + name, classFolder + "/" + name));

    SysfsPowerSource source(classFolder);
    auto snapshot = source.snapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_FALSE(snapshot->onMains);
    // BAT3 is kept although it has no numbers; passing over it is left to powerAllowsKeepAwake.
    ASSERT_EQ(snapshot->batteries.size(), 4u);
    const std::pair<std::optional<qint64>, std::optional<qint64>> expected[] = {
        {57, 100}, {300, 1000}, {40, 80}, {std::nullopt, std::nullopt}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(snapshot->batteries[i].name, QStringLiteral("BAT%1").arg(i));
        EXPECT_EQ(snapshot->batteries[i].current, expected[i].first) << i;
        EXPECT_EQ(snapshot->batteries[i].max, expected[i].second) << i;
    }

    // The same source object is asked again, so the second snapshot has to come from a fresh read
    // of the files.
    write(r + "/devices/AC/online", "1");
    snapshot = source.snapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->onMains);
}

TEST(LogindPowerAssertions, TakesAndReleasesAnInhibitor) {
    // A machine without logind skips the test instead of failing it.
    if (!LogindPowerAssertions::available()) GTEST_SKIP() << "no logind on the system bus";
    LogindPowerAssertions assertions;
    const auto id = assertions.take(QStringLiteral("Brenvix: test"));
    ASSERT_TRUE(id);
    // take hands out an id before logind has answered. qWait keeps the event loop running so that
    // the answer can arrive, and only then does holds tell whether it was granted.
    QTest::qWait(200); // logind's answer
    EXPECT_TRUE(assertions.holds(*id)) << "logind refused the inhibitor";
    assertions.release(*id);
    assertions.release(*id); // a second release is ignored
}

} // namespace
