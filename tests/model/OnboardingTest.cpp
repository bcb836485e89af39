// The end of the first run, the sample cards, the task-bar presence and the
// one-time "still in your tray" note.

#include "model/records/CalendarDayNumber.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "platform/UserDefaults.h"
#include "windows/ActivationPolicy.h"
#include "ui/Notifier.h"
#include "windows/Onboarding.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx {
namespace {

struct Onboarding {
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.json"))};
    AppModel model{env()};
    std::vector<Notifier::Notification> posted;

    AppModel::Env env() {
        AppModel::Env e = test::modelEnv();
        e.defaults = &defaults;
        return e;
    }
    Onboarding() {
        model.core().savingStopped = true;
        model.list().notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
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
    for (const std::optional<qint64> firstDay : {std::optional<qint64>(), std::optional<qint64>(700000)}) {
        for (const bool samples : {false, true}) {
            SCOPED_TRACE(testing::Message() << "first day " << firstDay.value_or(0) << ", samples " << samples);
            Onboarding o;
            o.model.core().mutatePrefs([&](Preferences& p) {
                p.hasOnboarded = false;
                p.onboardingStep = 3;
                p.firstDay = firstDay;
                p.demoMode = samples;
            });
            shell::finishOnboarding(o.model);

            const qint64 today = Calendar::current().dayNumber(o.model.core().exactNow);
            for (const Preferences& p : {o.model.core().prefs(), o.saved()}) {
                EXPECT_TRUE(p.hasOnboarded);
                EXPECT_FALSE(p.onboardingStep);
                EXPECT_EQ(p.firstDay, firstDay ? *firstDay : today);
            }
            ASSERT_FALSE(o.model.usageTracked.empty());
            EXPECT_EQ(o.model.usageTracked.back(),
                      (AppModel::TrackedUsage{QStringLiteral("onboarding_finished"),
                                              {{QStringLiteral("samples"), AppModel::UsageValue(samples)}}}));
        }
    }
}

TEST(Onboarding, ActingOnASampleCardClosesOnlyThatOpenSample) {
    Onboarding o;
    o.model.core().setLoops({
        sampleCard(QStringLiteral("real"), Loop::Kind::reply, false),
        sampleCard(QStringLiteral("reply"), Loop::Kind::reply, true),
        sampleCard(QStringLiteral("waiting"), Loop::Kind::followUp, true),
        sampleCard(QStringLiteral("done"), Loop::Kind::promise, true, Loop::Status::done),
    });
    const std::size_t interactions = o.model.list().interactions().size();
    for (const char* id : {"real", "reply", "waiting", "done", "missing"})
        shell::finishSampleCard(o.model, QString::fromLatin1(id));

    struct Expect {
        const char* id;
        Loop::Status status;
        std::optional<QString> resolution;
    };
    for (const Expect& e : {Expect{"real", Loop::Status::open, std::nullopt},
                            Expect{"reply", Loop::Status::done, QStringLiteral("Sent")},
                            Expect{"waiting", Loop::Status::done, QStringLiteral("Done")}}) {
        SCOPED_TRACE(e.id);
        const Loop* loop = o.model.findLoop(QString::fromLatin1(e.id));
        ASSERT_TRUE(loop);
        EXPECT_EQ(loop->status, e.status);
        EXPECT_EQ(loop->resolution, e.resolution);
    }
    // Nothing is learnt from the samples.
    EXPECT_EQ(o.model.list().interactions().size(), interactions);
}

TEST(Onboarding, TheTaskBarEntryFollowsTheWindowAndTheSetting) {
    struct Case {
        bool showInDock;
        bool quitting;
        ActivationPolicy afterOpen;
        ActivationPolicy afterClose;
    };
    const Case cases[] = {
        {false, false, ActivationPolicy::regular, ActivationPolicy::accessory},
        {true, false, ActivationPolicy::regular, ActivationPolicy::regular},
        // While quitting the policy is left as it was.
        {false, true, ActivationPolicy::regular, ActivationPolicy::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showInDock << c.quitting);
        Onboarding o;
        o.model.core().mutatePrefs([&](Preferences& p) { p.showInDock = c.showInDock; });
        o.model.list().setMainWindowIsOpen(true);
        o.model.list().setListSource(ListSource::slack);
        shell::updateActivationPolicy(o.model);
        EXPECT_EQ(activationPolicy(), c.afterOpen);
        o.model.list().quitting = c.quitting;
        shell::mainWindowClosed(o.model);
        EXPECT_FALSE(o.model.list().mainWindowIsOpen());
        EXPECT_FALSE(o.model.list().listSource());
        EXPECT_EQ(activationPolicy(), c.afterClose);
    }
}

TEST(Onboarding, TheStillHereNoteComesOnceNotificationsAreAllowedAndNeverAgain) {
    Onboarding o;
    Notifier::Authorization allowed = Notifier::Authorization::denied;
    o.model.list().notifier->authorization = [&] { return allowed; };

    test::finish(shell::explainWindowClose(o.model));
    EXPECT_TRUE(o.posted.empty());
    EXPECT_FALSE(o.saved().windowCloseExplained);

    allowed = Notifier::Authorization::authorized;
    test::finish(shell::explainWindowClose(o.model));
    ASSERT_EQ(o.posted.size(), 1u);
    const Notifier::Notification& note = o.posted.front();
    EXPECT_EQ(note.identifier, QStringLiteral("still-here"));
    EXPECT_EQ(note.title, QStringLiteral("Brenvix is still in your tray"));
    EXPECT_EQ(note.weight, Notifier::Weight::news);
    EXPECT_FALSE(note.kind);
    EXPECT_FALSE(note.link);
    EXPECT_TRUE(o.saved().windowCloseExplained);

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
    for (const Case& c : {Case{true, true, withKey}, Case{true, false, withoutKey}, Case{false, true, withoutKey}}) {
        SCOPED_TRACE(testing::Message() << c.setting << c.registered);
        Onboarding o;
        o.model.list().notifier->authorization = [] { return Notifier::Authorization::provisional; };
        // Muted kinds do not hold this note back.
        o.model.list().notifier->muted = [] {
            return std::set<NotifierKind>{NotifierKind::meetings, NotifierKind::theyWrote, NotifierKind::fromMeetings,
                                          NotifierKind::heldTime};
        };
        o.model.core().mutatePrefs([&](Preferences& p) { p.globalShortcut = c.setting; });
        o.model.list().setShortcutRegistered(c.registered);
        test::finish(shell::explainWindowClose(o.model));
        ASSERT_EQ(o.posted.size(), 1u);
        EXPECT_EQ(o.posted.front().body, QString::fromUtf8(c.body));
    }
}

} // namespace
} // namespace brx
