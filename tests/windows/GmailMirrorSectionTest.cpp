// Brenvix in Gmail: when the section shows, its accounts and switches, one
// connect at a time, and the answers of changes that arrive out of order or
// fail.

#include "windows/GmailMirrorSection.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"

#include "foundation/Clock.h"
#include "model/CoreState.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"

#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"
#include "windows/SimpleSettingsWindow.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows {
namespace {

using Result = service::GmailMirrorResult;

GmailMirror mirrorOf(bool labels, bool drafts, std::vector<GmailMirrorAddress> connected = {}) {
    GmailMirror m;
    m.connected = std::move(connected);
    m.labels = labels;
    m.drafts = drafts;
    return m;
}

// A service whose answers come after the delays the test gives, on the
// model's fake clock, so the test decides their order.
class GmailMirrorSectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        section.setModel(model);
        section.setService(
            [this](AppModel&) -> QCoro::Task<Result> {
                ++loads;
                const double delay = loadDelay;
                const Result answer = loadAnswer;
                QCoro::Task<bool> wait = sleepFor(world.clock, delay);
                co_await std::move(wait);
                co_return answer;
            },
            [this](AppModel&, GmailMirrorChange change) -> QCoro::Task<Result> {
                sent.push_back(change.json().toJson());
                const auto [delay, answer] = changeAnswers.front();
                changeAnswers.erase(changeAnswers.begin());
                QCoro::Task<bool> wait = sleepFor(world.clock, delay);
                co_await std::move(wait);
                co_return answer;
            },
            [this](AppModel&) -> QCoro::Task<std::optional<QString>> {
                ++connects;
                QCoro::Task<bool> wait = sleepFor(world.clock, 1);
                co_await std::move(wait);
                co_return std::optional<QString>(QStringLiteral("Couldn't open Google."));
            });
    }
    void passes(double seconds) { world.clock.advance(seconds); }

    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    GmailMirrorSection section;
    Result loadAnswer = mirrorOf(false, false);
    double loadDelay = 1;
    std::vector<std::pair<double, Result>> changeAnswers;
    std::vector<QByteArray> sent;
    int loads = 0;
    int connects = 0;
};

TEST_F(GmailMirrorSectionTest, ShowsForTheServerReadingDefaultOrAMailboxTheServiceReads) {
    EXPECT_FALSE(section.shown());
    QSignalSpy told(&section, &GmailMirrorSection::changed);
    coreState(model).mutatePrefs(
        [](Preferences& p) { p.serverGmail = {QStringLiteral("dana@firm.example")}; });
    EXPECT_TRUE(section.shown());
    EXPECT_EQ(told.count(), 1) << "the open settings hear the mailbox the service now reads";

    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    defaults.set(QStringLiteral("BrenvixServerReading"), true);
    AppModelEnv env = world.env();
    env.defaults = &defaults;
    OwnedModel readingOwned(env);
    AppModel& reading = *readingOwned;
    GmailMirrorSection other;
    other.setModel(reading);
    EXPECT_TRUE(other.shown());
}

TEST_F(GmailMirrorSectionTest, AccountsAndSwitchesWaitForTheFirstAnswer) {
    loadAnswer = mirrorOf(true, false, {{QStringLiteral("dana@firm.example"), true}, {QStringLiteral("d@home.example"), false}});
    section.startWatching();
    EXPECT_TRUE(section.accounts().isEmpty());
    EXPECT_FALSE(section.switchesShown());
    passes(1);
    ASSERT_EQ(section.accounts().size(), 2);
    EXPECT_EQ(section.accounts()[0].toMap().value(QStringLiteral("line")), QStringLiteral("Labels and drafts"));
    EXPECT_EQ(section.accounts()[1].toMap().value(QStringLiteral("line")),
              QStringLiteral("Reading only. Reconnect to let Brenvix write in Gmail."));
    EXPECT_TRUE(section.switchesShown());
    EXPECT_TRUE(section.labels());

    // A failed read hides them again and says why.
    loadAnswer = std::unexpected(service::GmailMirrorProblem{QStringLiteral("Couldn't reach Brenvix. Try again in a moment.")});
    section.load();
    passes(1);
    EXPECT_FALSE(section.switchesShown());
    EXPECT_TRUE(section.accounts().isEmpty());
    EXPECT_EQ(section.problem(), QStringLiteral("Couldn't reach Brenvix. Try again in a moment."));
}

TEST_F(GmailMirrorSectionTest, ConnectAndReconnectMakeOneConnectAtATime) {
    section.connectGmail();
    section.connectGmail();
    passes(1);
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(section.problem(), QStringLiteral("Couldn't open Google."));
    section.connectGmail();
    passes(1);
    EXPECT_EQ(connects, 2);
}

TEST_F(GmailMirrorSectionTest, OnlyTheNewestAnswerOfASwitchCountsAndARefusalReadsTheServiceAgain) {
    section.startWatching();
    passes(1);
    ASSERT_TRUE(section.switchesShown());

    // On, then off again; the service answers the second first.
    changeAnswers = {{5, mirrorOf(true, false)}, {1, mirrorOf(false, false)}};
    section.setLabels(true);
    EXPECT_TRUE(section.labels()); // at once
    section.setLabels(false);
    EXPECT_FALSE(section.labels());
    passes(1);
    EXPECT_FALSE(section.labels());
    passes(4); // the first flip's late answer is dropped
    EXPECT_FALSE(section.labels());
    EXPECT_EQ(sent, (std::vector<QByteArray>{R"({"labels":true})", R"({"labels":false})"}));

    // A refused change: the state is read again from the service, not put
    // back from memory, and the refusal stays said.
    loadAnswer = mirrorOf(false, true);
    changeAnswers = {{1, std::unexpected(service::GmailMirrorProblem{QStringLiteral("Brenvix couldn't change Gmail."), true})}};
    const int before = loads;
    section.setDrafts(false);
    passes(1);
    EXPECT_EQ(section.problem(), QStringLiteral("Brenvix couldn't change Gmail."));
    passes(1);
    EXPECT_EQ(loads, before + 1);
    EXPECT_TRUE(section.drafts()); // what the service holds
    EXPECT_EQ(section.problem(), QStringLiteral("Brenvix couldn't change Gmail."));

    // The next good answer clears it.
    changeAnswers = {{1, mirrorOf(true, true)}};
    section.setLabels(true);
    passes(1);
    EXPECT_TRUE(section.problem().isEmpty());
}

TEST_F(GmailMirrorSectionTest, AReadKeepsTheSwitchStillBeingChangedAndLeavingDropsWhatIsOnItsWay) {
    section.startWatching();
    passes(1);
    changeAnswers = {{5, mirrorOf(true, false)}};
    section.setLabels(true);
    // The app comes back to the front: a read that knows nothing of the flip.
    loadAnswer = mirrorOf(false, true);
    section.load();
    passes(1);
    EXPECT_TRUE(section.labels());
    EXPECT_TRUE(section.drafts());

    section.stopWatching();
    passes(4);
    EXPECT_TRUE(section.drafts()); // the change's answer came after the view went
}

} // namespace
// The Advanced tab of the simple look makes the section only while it shows:
// without the preview nothing about the mirror is asked of the service.
TEST_F(GmailMirrorSectionTest, TheAdvancedTabReadsTheMirrorOnlyWhileTheSectionShows) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.simpleWindow = true;
        p.classicLook = false;
    });
    SimpleSettingsView view(model);
    section.setView(&view);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const auto tabShown = [&](std::string& error) {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Brenvix\nWindow {\n    id: root\n    width: 540; height: 900\n"
                          "    property SettingsView view\n    property GmailMirrorSection mirror\n"
                          "    AdvancedSettings { view: root.view; mirror: root.mirror }\n}\n",
                          QUrl(QStringLiteral("file:///advanced.qml")));
        std::unique_ptr<QObject> made(component.createWithInitialProperties(
            {{QStringLiteral("view"), QVariant::fromValue(static_cast<SettingsView*>(&view))},
             {QStringLiteral("mirror"), QVariant::fromValue(&section)}}));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(made.get()));
        if (!window) {
            error = test::str(component.errorString());
            return window;
        }
        made.release();
        // The settings window's view follows it, as the app's does.
        view.follow(*window);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            error = "the window was never exposed";
        passes(1);
        return window;
    };
    std::string error;
    {
        const std::unique_ptr<QQuickWindow> hidden = tabShown(error);
        ASSERT_TRUE(hidden) << error;
        EXPECT_EQ(loads, 0);
    }
    coreState(model).mutatePrefs(
        [](Preferences& p) { p.serverGmail = {QStringLiteral("dana@firm.example")}; });
    const std::unique_ptr<QQuickWindow> shown = tabShown(error);
    ASSERT_TRUE(shown) << error;
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(section.switchesShown());
}

} // namespace brx::windows
