// The end of the first run, the sample cards, the task-bar presence and the
// one-time "still in your tray" note.

#include "windows/Onboarding.h"
#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/TrackedUsage.h"
#include "platform/UserDefaults.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "ui/Notifier.h"
#include "windows/ActivationPolicy.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

// Exercises the shell functions around the first run and the main window against a model whose
// settings live in a temporary directory and whose notifications land in a list. A test prepares
// preferences or state on the model, calls one shell function, and checks the model, the posted
// notes and the stored preferences. Those are loaded afresh by saved(), which tells a stored value
// from one held only in memory. Each case builds a new Onboarding, so nothing saved or posted
// carries over.
struct Onboarding {
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.json"))};
    // Members are initialised in the order they are declared, and env() takes the address of
    // defaults, so defaults must stay above this line. Destruction runs backwards: the model goes
    // before the defaults it points to, and the directory goes last.
    OwnedModel modelOwned{env()};
    AppModel& model = *modelOwned;
    std::vector<Notifier::Notification> posted;

    AppModelEnv env() {
        AppModelEnv e = test::modelEnv();
        e.defaults = &defaults;
        return e;
    }
    Onboarding() {
        // Preferences still reach the defaults with this set, as the tests that read them back
        // through saved() show.
        coreState(model).savingStopped = true;
        // The recorder captures this, so it is valid only while the fixture stays alive and in
        // place.
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
    }
    Preferences saved() const { return Preferences::load(defaults); }
};

Loop sampleCard(const QString& id, Loop::Kind kind, bool sample, Loop::Status status = Loop::Status::open) {
    Loop l = test::loop(id, kind);
    l.isDemo = sample;
    l.status = status;
    return l;
}

TEST(Onboarding, FinishingTheFirstRunMarksItReportsItAndSetsTheFirstDayOnce) {
    // Four runs: with and without a first day already set, each with samples off and on. A first
    // day that is already set must come through unchanged; in the trace text 0 stands for none.
    for (const std::optional<qint64> firstDay : {std::optional<qint64>(), std::optional<qint64>(700000)}) {
        for (const bool samples : {false, true}) {
            SCOPED_TRACE(testing::Message() << "first day " << firstDay.value_or(0) << ", samples " << samples);
            Onboarding o;
            // Puts the preferences back into an unfinished first run. The step is set so that
            // finishing has something to clear.
            coreState(o.model).mutatePrefs([&](Preferences& p) {
                p.hasOnboarded = false;
                p.onboardingStep = 3;
                p.firstDay = firstDay;
                p.demoMode = samples;
            });
            shell::finishOnboarding(o.model);

            // Worked out from the model's exactNow, so the expected day follows the model's clock
            // and not a fresh reading of the system's.
            const qint64 today = Calendar::current().dayNumber(coreState(o.model).exactNow);
            // The model's copy and the stored one are both checked, since a change held only in
            // memory would be lost at the next start.
            for (const Preferences& p : {coreState(o.model).prefs(), o.saved()}) {
                EXPECT_TRUE(p.hasOnboarded);
                EXPECT_FALSE(p.onboardingStep);
                EXPECT_EQ(p.firstDay, firstDay ? *firstDay : today);
            }
            // Calling back() on an empty vector is undefined, so the test must stop here if
            // nothing was tracked. Only the last event is compared, which leaves room for earlier
            // ones.
            ASSERT_FALSE(usageTracked(o.model).empty());
            EXPECT_EQ(usageTracked(o.model).back(),
                      (TrackedUsage{QStringLiteral("onboarding_finished"),
                                    {{QStringLiteral("samples"), UsageValue(samples)}}}));
        }
    }
}

TEST(Onboarding, ActingOnASampleCardClosesOnlyThatOpenSample) {
    Onboarding o;
    // The cards cover the separate cases: one that is no sample, an open sample reply, an open
    // sample of another kind, and a sample that is already done.
    coreState(o.model).setLoops({
        sampleCard(QStringLiteral("real"), Loop::Kind::reply, false),
        sampleCard(QStringLiteral("reply"), Loop::Kind::reply, true),
        sampleCard(QStringLiteral("waiting"), Loop::Kind::followUp, true),
        sampleCard(QStringLiteral("done"), Loop::Kind::promise, true, Loop::Status::done),
    });
    const std::size_t interactions = listState(o.model).interactions().size();
    // The id "missing" belongs to no card, which checks that an unknown id is tolerated.
    for (const char* id : {"real", "reply", "waiting", "done", "missing"})
        shell::finishSampleCard(o.model, QString::fromLatin1(id));

    struct Expect {
        const char* id;
        Loop::Status status;
        std::optional<QString> resolution;
    };
    // The resolution depends on the kind: the sample reply closes as "Sent" and the follow-up as
    // "Done", while the real card stays open with none.
    for (const Expect& e : {Expect{"real", Loop::Status::open, std::nullopt},
                            Expect{"reply", Loop::Status::done, QStringLiteral("Sent")},
                            Expect{"waiting", Loop::Status::done, QStringLiteral("Done")}}) {
        SCOPED_TRACE(e.id);
        const Loop* loop = findLoop(o.model, QString::fromLatin1(e.id));
        ASSERT_TRUE(loop);
        EXPECT_EQ(loop->status, e.status);
        EXPECT_EQ(loop->resolution, e.resolution);
    }
    // Nothing is learnt from the samples.
    EXPECT_EQ(listState(o.model).interactions().size(), interactions);
}

TEST(Onboarding, TheTaskBarEntryFollowsTheWindowAndTheSetting) {
    struct Case {
        bool showInDock;
        bool quitting;
        ActivationPolicy afterOpen;
        ActivationPolicy afterClose;
    };
    // With the setting off, opening gives regular and closing gives accessory. With it on, the
    // policy stays regular through both.
    const Case cases[] = {
        {false, false, ActivationPolicy::regular, ActivationPolicy::accessory},
        {true, false, ActivationPolicy::regular, ActivationPolicy::regular},
        // While quitting the policy is left as it was.
        {false, true, ActivationPolicy::regular, ActivationPolicy::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showInDock << c.quitting);
        Onboarding o;
        coreState(o.model).mutatePrefs([&](Preferences& p) { p.showInDock = c.showInDock; });
        listState(o.model).setMainWindowIsOpen(true);
        // Chosen so that closing the window has a source to clear; it is expected to be gone in
        // the quitting case as well.
        listState(o.model).setListSource(ListSource::slack);
        // activationPolicy() takes no model, so its value can carry over from the case before.
        // This call brings it to regular before the close is tested.
        shell::updateActivationPolicy(o.model);
        EXPECT_EQ(activationPolicy(), c.afterOpen);
        listState(o.model).quitting = c.quitting;
        shell::mainWindowClosed(o.model);
        EXPECT_FALSE(listState(o.model).mainWindowIsOpen());
        EXPECT_FALSE(listState(o.model).listSource());
        EXPECT_EQ(activationPolicy(), c.afterClose);
    }
}

TEST(Onboarding, TheStillHereNoteComesOnceNotificationsAreAllowedAndNeverAgain) {
    Onboarding o;
    Notifier::Authorization allowed = Notifier::Authorization::denied;
    // Captures allowed by reference, so assigning to the variable later changes the notifier's
    // answer without setting this function again.
    listState(o.model).notifier->authorization = [&] { return allowed; };

    test::finish(shell::explainWindowClose(o.model));
    EXPECT_TRUE(o.posted.empty());
    // A refused attempt must not use up the one showing, so the flag stays unset until the note
    // has really been posted.
    EXPECT_FALSE(o.saved().windowCloseExplained);

    allowed = Notifier::Authorization::authorized;
    test::finish(shell::explainWindowClose(o.model));
    ASSERT_EQ(o.posted.size(), 1u);
    const Notifier::Notification& note = o.posted.front();
    EXPECT_EQ(note.identifier, QStringLiteral("still-here"));
    EXPECT_EQ(note.title, QStringLiteral("Brenvix is still in your tray"));
    EXPECT_EQ(note.weight, Notifier::Weight::news);
    // Without a kind the note matches no entry in a set of muted kinds, which fits the muting
    // check in the next test.
    EXPECT_FALSE(note.kind);
    EXPECT_FALSE(note.link);
    EXPECT_TRUE(o.saved().windowCloseExplained);

    // Permission is still granted here, so the count stays at 1 because the note was already shown
    // and not because it was refused.
    test::finish(shell::explainWindowClose(o.model));
    EXPECT_EQ(o.posted.size(), 1u);
}

TEST(Onboarding, TheStillHereNoteNamesTheShortcutOnlyWhenItWorks) {
    struct Case {
        bool setting;
        bool registered;
        const char* body;
    };
    const char* withKey = "Click its icon for a quick look, or press Ctrl+Alt+Space to bring the window back.";
    const char* withoutKey = "Click its icon for a quick look, or open Brenvix again to bring the window back.";
    // The shortcut is named only when it is both switched on and registered. The second and third
    // rows each take away one of the two and expect the other wording.
    for (const Case& c : {Case{true, true, withKey}, Case{true, false, withoutKey}, Case{false, true, withoutKey}}) {
        SCOPED_TRACE(testing::Message() << c.setting << c.registered);
        Onboarding o;
        // Provisional permission is enough for the note, just as full authorization is in the test
        // above.
        listState(o.model).notifier->authorization = [] { return Notifier::Authorization::provisional; };
        // Muted kinds do not hold this note back.
        listState(o.model).notifier->muted = [] {
            return std::set<NotifierKind>{NotifierKind::meetings, NotifierKind::theyWrote, NotifierKind::fromMeetings,
                                          NotifierKind::heldTime};
        };
        coreState(o.model).mutatePrefs([&](Preferences& p) { p.globalShortcut = c.setting; });
        listState(o.model).setShortcutRegistered(c.registered);
        test::finish(shell::explainWindowClose(o.model));
        ASSERT_EQ(o.posted.size(), 1u);
        EXPECT_EQ(o.posted.front().body, QString::fromUtf8(c.body));
    }
}

} // namespace
} // namespace brx
