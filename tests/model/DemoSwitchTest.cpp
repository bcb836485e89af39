// The demo mode switch: sample cards and meetings out, the user's own cards
// kept, and what belonged to the sample day reset.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/MailReads.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"
#include "trackers/LinearClient.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brx {
namespace {

// The flag alone makes a card a sample for the switch. The "demo" and "own" in the ids are for the
// checks to read.
Loop demoOrOwnCard(const QString& id, bool demo) {
    Loop l = test::loop(id);
    l.isDemo = demo;
    return l;
}

// Keeps the order of the cards, so a comparison also notices when the user's own cards change
// places.
QStringList idList(const std::vector<Loop>& loops) {
    QStringList out;
    for (const Loop& l : loops)
        out << l.id;
    return out;
}

// Works with a real defaults file in a temporary home, so a test can read back what the switch
// saved as well as what the model holds.
class DemoSwitch : public test::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        // Comes after the base class's SetUp, because the file's path is taken from the home
        // prepared there.
        defaults = std::make_unique<UserDefaults>(configHome() + QStringLiteral("/Brenvix/defaults.json"));
        freshModel();
    }
    // A new model with own and sample cards, a meeting, Linear due issues and
    // the calendar and Google marked as read.
    void freshModel() {
        // The old model goes before the new one is made, so two models never share the defaults at
        // once. The defaults themselves stay, and with them whatever an earlier round saved.
        model.reset();
        AppModelEnv env = test::modelEnv();
        env.defaults = defaults.get();
        model = makeModel(env);
        // A fixed time, so today() doesn't depend on the day the tests run. The read marks set
        // below lie 1,000,000 seconds earlier, which is between 11 and 12 days.
        coreState(*model).exactNow = Timestamp{780000000};
        for (const Loop& l : {demoOrOwnCard("own1", false), demoOrOwnCard("demo1", true),
                              demoOrOwnCard("own2", false), demoOrOwnCard("demo2", true)})
            addLoop(*model, l);
        // A blank meeting and a blank issue are enough, since the checks ask only whether the
        // lists are empty.
        coreState(*model).setMeetings({Meeting{}});
        agentsState(*model).setLinearDue({LinearClient::DueIssue{}});
        agentsState(*model).linearDueReadAt = Timestamp{779000000};
        dayState(*model).setCalendarRead(true);
        sourcesState(*model).setGoogleSyncedAt(Timestamp{779000000});
    }
    // The model was given a bare pointer to the defaults, so it has to go first. The temporary
    // home goes last, after the defaults whose file lies in it.
    void TearDown() override {
        model.reset();
        defaults.reset();
        TempHome::TearDown();
    }
    // The state after switching off. It doesn't fit switching on, which brings new sample cards.
    void expectSampleDataReset() {
        EXPECT_EQ(idList(coreState(*model).loops()), (QStringList{"own1", "own2"}));
        EXPECT_TRUE(coreState(*model).meetings().empty());
        EXPECT_TRUE(agentsState(*model).linearDue().empty());
        EXPECT_FALSE(agentsState(*model).linearDueReadAt.has_value());
        EXPECT_FALSE(dayState(*model).calendarRead());
        EXPECT_FALSE(sourcesState(*model).googleSyncedAt().has_value());
    }
    qint64 today() const { return Calendar::current().dayNumber(coreState(*model).exactNow); }

    // Declared before the model, so that it is also destroyed after it.
    std::unique_ptr<UserDefaults> defaults;
    ModelHolder model;
};

TEST_F(DemoSwitch, EitherWayRemovesSampleCardsAndMeetingsKeepsOwnCardsAndSavesTheSetting) {
    // The second true switches on what is already on, and that too must replace the old samples
    // with new ones.
    for (bool on : {false, true, true}) {
        SCOPED_TRACE(on);
        google::setDemoMode(*model, on);
        if (on) {
            // Switching on brings in a fresh sample day: the old sample cards
            // are gone, the user's own cards stay first and in order.
            const QStringList got = idList(coreState(*model).loops());
            // Stops the test when cards are missing, before the first two are taken for the
            // comparison.
            ASSERT_GE(got.size(), 2);
            EXPECT_EQ(got.mid(0, 2), (QStringList{"own1", "own2"}));
            for (const Loop& l : coreState(*model).loops())
                EXPECT_TRUE(l.isDemo || l.id.startsWith(QStringLiteral("own"))) << l.id.toStdString();
            // demo1 comes from the setup and demo3 from the end of the round before, so neither
            // may survive a switch.
            EXPECT_FALSE(got.contains(QStringLiteral("demo1")) || got.contains(QStringLiteral("demo3")));
        } else {
            expectSampleDataReset();
        }
        EXPECT_EQ(coreState(*model).prefs().demoMode, on);
        // Loaded anew from the defaults, which shows that the setting was saved and not just
        // changed in the model.
        EXPECT_EQ(Preferences::load(*defaults).demoMode, on);
        // Put the sample data back for the next round.
        addLoop(*model, demoOrOwnCard("demo3", true));
        coreState(*model).setMeetings({Meeting{}});
        dayState(*model).setCalendarRead(true);
    }
    // Events still queued by the switches run here, while the model exists, and not after TearDown
    // has taken it away.
    QCoreApplication::processEvents();
}

TEST_F(DemoSwitch, SwitchingOffClearsEditingAndFocusOnlyForRemovedCards) {
    struct Case {
        const char* editing;
        const char* focused;
        bool editingKept;
        bool focusedKept;
    };
    // Each case points one of the two at a sample and the other at an own card, so clearing both
    // or neither would fail.
    const Case cases[] = {
        {"demo1", "own1", false, true},
        {"own2", "demo2", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editing);
        // The switch takes the sample cards away, so the second case would have no demo2 to focus
        // without a new model.
        freshModel();
        coreState(*model).setEditingLoopID(QString(c.editing));
        coreState(*model).setFocusedLoopID(QString(c.focused));
        google::setDemoMode(*model, false);
        EXPECT_EQ(coreState(*model).editingLoopID().has_value(), c.editingKept);
        EXPECT_EQ(coreState(*model).focusedLoopID().has_value(), c.focusedKept);
    }
}

// Switching off reads the user's own sources at once, the whole tracker
// cycle among them: GitHub, then Linear (without a token or key, the cards of
// each go).
TEST_F(DemoSwitch, SwitchingOffRunsTheWholeTrackerCycleAtOnce) {
    // These two cards are not samples, so taking out the samples isn't enough to remove them. Six
    // cards become four with the samples gone, and two once both trackers have been read.
    addLoop(*model, test::loop("github:1", Loop::Kind::reply, Loop::Source::github));
    addLoop(*model, test::loop("linear:1", Loop::Kind::reply, Loop::Source::linear));
    google::setDemoMode(*model, false);
    // The trackers are read in the background, so the test waits for the count. It gets down to 2
    // only when both tracker cards are gone.
    ASSERT_TRUE(test::spinUntil([&] { return coreState(*model).loops().size() == 2; }))
        << "the sample loops were never taken out";
    EXPECT_EQ(idList(coreState(*model).loops()), (QStringList{"own1", "own2"}));
}

TEST_F(DemoSwitch, APlanStartedTodayOnSamplesIsForgottenWhenSwitchingOff) {
    // The plan is forgotten only when three things meet: it started today, it started on samples,
    // and the switch goes off. Each later case changes one of them and keeps the plan.
    struct Case {
        const char* name;
        qint64 dayFromToday;
        bool withSamples;
        bool on;
        bool kept;
    };
    const Case cases[] = {
        {"today on samples", 0, true, false, false},
        {"yesterday on samples", -1, true, false, true},
        {"today without samples", 0, false, false, true},
        {"today on samples, switching on", 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshModel();
        const qint64 day = today() + c.dayFromToday;
        // The day is held twice, in the model and in the defaults. The test sets both itself, so
        // each starts from a known value even after an earlier case removed the saved one.
        dayState(*model).setPlanStartedDay(day);
        dayState(*model).planStartedWithSamples = c.withSamples;
        ASSERT_TRUE(defaults->set(QStringLiteral("planStartedDay"), day));
        google::setDemoMode(*model, c.on);
        EXPECT_EQ(dayState(*model).planStartedDay().has_value(), c.kept);
        // The saved day has to share the fate of the one in memory; otherwise the two would
        // disagree about the plan.
        EXPECT_EQ(defaults->integerValue(QStringLiteral("planStartedDay")).has_value(), c.kept);
    }
}

} // namespace
} // namespace brx
