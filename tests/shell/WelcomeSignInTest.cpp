// A sign-in link that comes before the first run is over is asked about in
// the welcome window, in the full run and in the simple look's short one:
// the prompt is made only once a link asks, shows the hand-over's question,
// keeps Return and Escape for itself, and goes once answered; after the
// first run the main window asks from the same place.

#include "model/AppModel.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/PendingHandoff.h"
#include "platform/UserDefaults.h"
#include "service/AgentPrompts.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"
#include "ui/ShowMainWindow.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace welcomesignintest {

struct RunCase {
    const char* name;
    bool simple;
    // The object of the window's run.
    const char* flowType;
    // A key that walks the run on from its first page.
    Qt::Key walks;
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class WelcomeSignIn : public test::TempHome, public testing::WithParamInterface<RunCase> {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        defaults.emplace(home() + QStringLiteral("/defaults.json"));
        AppModelEnv env = world.env();
        env.defaults = &*defaults;
        model.emplace(env);
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.simpleWindow = GetParam().simple;
            p.classicLook = false;
        });
    }
    void TearDown() override {
        model.reset();
        TempHome::TearDown();
    }

    // The dialog the window made for the prompt, once a link asked.
    static QObject* dialogOf(QQuickWindow& window, const SignInHandoffPrompt& prompt) {
        for (QObject* object : window.findChildren<QObject*>())
            if (object->property("confirmation").value<QObject*>() == &prompt)
                return object;
        return nullptr;
    }

    test::ModelWorld world;
    std::optional<UserDefaults> defaults;
    std::optional<AppModel> model;
};

TEST_P(WelcomeSignIn, TheWelcomeWindowAsksAboutALinkAndOnlyAnAnswerClosesIt) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    shell::WindowRegistry windows(engine, *model);
    QQuickWindow* window = windows.open(QString::fromLatin1(shell::kWelcomeWindow));
    ASSERT_TRUE(window);
    QObject* run = nullptr;
    for (QObject* child : window->findChildren<QObject*>())
        if (child->inherits(GetParam().flowType))
            run = child;
    ASSERT_TRUE(run) << "the window shows the run of its look";
    auto* prompt = window->findChild<SignInHandoffPrompt*>();
    ASSERT_TRUE(prompt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(prompt->shown());
    EXPECT_FALSE(dialogOf(*window, *prompt)) << "nothing is made before a link asks";
    const QString page = run->property("step").toString();

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        PendingHandoff handoff;
        handoff.session.email = QStringLiteral("ana@example.com");
        sourcesState(*model).setPendingHandoff(handoff);
        EXPECT_TRUE(prompt->shown());
        EXPECT_EQ(prompt->title(), QStringLiteral("Sign in to Brenvix as ana@example.com?"));
        QObject* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            dialog = dialogOf(*window, *prompt);
            return dialog && dialog->property("opened").toBool();
        }));
        EXPECT_EQ(dialog->property("title").toString(), prompt->title());
        // The key answers the prompt ("Cancel", the safe answer), not the
        // run's footer.
        QTest::keyClick(window, key);
        EXPECT_FALSE(sourcesState(*model).pendingHandoff());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }));
        EXPECT_EQ(run->property("step").toString(), page);
    }
    // Without a prompt the same key walks the run on.
    QTest::keyClick(window, GetParam().walks);
    EXPECT_NE(run->property("step").toString(), page);
    EXPECT_FALSE(coreState(*model).prefs().hasOnboarded);
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << w.toString().toStdString();
}

// After the first run the main window asks, from the same place.
class MainWindowSignIn : public test::MainWindowTest {};

TEST_F(MainWindowSignIn, TheMainWindowAsksAboutALinkToo) {
    test::useFullLook(model);
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    ASSERT_TRUE(open());
    SignInHandoffPrompt* prompt = state->signInPrompt();
    PendingHandoff handoff;
    handoff.session.email = QStringLiteral("ana@example.com");
    sourcesState(model).setPendingHandoff(handoff);
    QObject* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QObject* object : window->findChildren<QObject*>())
            if (object->property("confirmation").value<QObject*>() == prompt)
                dialog = object;
        return dialog && dialog->property("opened").toBool();
    }));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(sourcesState(model).pendingHandoff());
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << w.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Runs, WelcomeSignIn,
                         testing::Values(RunCase{"Full", false, "brx::windows::OnboardingFlow", Qt::Key_Return},
                                         RunCase{"Simple", true, "brx::windows::SimpleOnboardingFlow", Qt::Key_Escape}),
                         [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

} // namespace welcomesignintest
} // namespace brx
