// The welcome window's bar: one row per page and state, and its keys on the
// real window.
#include "windows/OnboardingBar.h"
#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"
#include "ui/Notifier.h"
#include "windows/OnboardingChrome.h"
#include "windows/OnboardingFlow.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace brx::windows {
namespace {

using P = OnboardingPage;

// Gives the last column of render's text. The switch has no default, so a compiler can warn when a
// new BarAction has no name here; a value outside the enumerators falls through to the empty
// string.
const char* actionName(BarAction a) {
    switch (a) {
    case BarAction::none: return "none";
    case BarAction::advance: return "advance";
    case BarAction::agreeThenAdvance: return "agree, advance";
    case BarAction::googleSignIn: return "Google sign-in";
    case BarAction::addTypedPerson: return "add the person";
    case BarAction::askForNotifications: return "ask for notifications";
    }
    return "";
}

// "Back | Skip [help] | Continue (off) [help] | advance"; "-" for a hidden button.
std::string render(const BarRow& row) {
    // A hidden button comes out as "-" before its title or help is looked at, so text left in a
    // hidden button does not fail a row. A shown one puts its parts in a fixed order: title,
    // symbol, off mark, help.
    const auto one = [](const BarButton& b) {
        if (!b.shown)
            return QStringLiteral("-");
        QString text = b.title;
        if (!b.symbol.isEmpty())
            text += QStringLiteral(" <") + b.symbol + QLatin1Char('>');
        if (b.disabled)
            text += QStringLiteral(" (off)");
        return text + QStringLiteral(" [") + b.help + QLatin1Char(']');
    };
    // Back is written without its help and without an off mark, which keeps the rows short. With
    // the title "Back" and the symbol "chevron.left" it reads "Back <chevron.left>"; with no
    // symbol, both angle brackets go too.
    QString back = row.back.shown ? row.back.title + (row.back.symbol.isEmpty() ? QString() : QStringLiteral(" <")) +
                                        row.back.symbol + (row.back.symbol.isEmpty() ? QString() : QStringLiteral(">"))
                                  : QStringLiteral("-");
    // The four columns always appear, hidden or not, so an expected string always has exactly
    // three separators between them and a button that turns up in the wrong place shows as a
    // difference.
    return QStringList{back, one(row.secondary), one(row.primary), QString::fromLatin1(actionName(row.action))}
        .join(QStringLiteral(" | "))
        .toStdString();
}

// Starts from default inputs on the plain look, so symbols stay out of most rows. The change runs
// after the page and look are set and can override both, as the "name, glass" row does to get its
// chevron.
BarInputs on(P page, const std::function<void(BarInputs&)>& change = {}) {
    BarInputs in;
    in.page = page;
    in.glass = false;
    if (change)
        change(in);
    return in;
}

TEST(OnboardingBar, OneRowPerPageAndState) {
    // Shared tail of the rows whose primary button is the plain Continue: third and fourth columns
    // together. A row that uses it supplies only Back and the secondary button.
    const std::string next = "Continue [Go to the next page (Return)] | advance";
    // A row sets only what differs from the defaults, so several expectations rest on default
    // values: "places, picked" changes nothing, while "nothing picked" has to set its flag. For
    // people, " Ana \n" turns the button into Add but " \n" counts as nothing typed, so Skip
    // stays.
    const struct {
        const char* what;
        BarInputs in;
        std::string expected;
    } cases[] = {
        {"welcome", on(P::welcome), "- | - | Begin [Start the short setup (Return)] | advance"},
        {"welcome, the service reads Gmail", on(P::welcome, [](BarInputs& i) { i.serverReadsGmail = true; }),
         "- | - | Begin [Start the short setup (Return)] | agree, advance"},
        {"name, glass", on(P::name, [](BarInputs& i) { i.glass = true; }), "Back <chevron.left> | - | " + next},
        {"role, nothing chosen", on(P::role),
         "Back | Skip [Go on without saying; drafts still learn your voice (Escape)] | " + next},
        {"role, chosen", on(P::role, [](BarInputs& i) { i.roleChosen = true; }), "Back | - | " + next},
        {"places, nothing picked", on(P::places, [](BarInputs& i) { i.nothingPicked = true; }),
         "Back | - | Continue (off) [Pick at least one to continue] | none"},
        {"places, picked", on(P::places), "Back | - | " + next},
        {"inbox", on(P::inbox), "Back | - | " + next},
        {"sample, not sent", on(P::sample),
         "Back | Skip [Go on without trying the sample (Escape)] | - | advance"},
        {"sample, sent", on(P::sample, [](BarInputs& i) { i.sampleSent = true; }), "Back | - | " + next},
        {"voice, nothing chosen", on(P::voice),
         "Back | Skip [Keep drafts matched to each thread; they still learn from your edits (Escape)] | " + next},
        {"voice, chosen", on(P::voice, [](BarInputs& i) { i.voicePlain = false; }), "Back | - | " + next},
        {"connect, the service's client and no session",
         on(P::connect,
            [](BarInputs& i) {
                // The chained assignment turns on all three flags. The row after this one leaves
                // out serviceClientWithoutSession, and there the help no longer asks for the
                // user's own, unshared account.
                i.signsInWithGoogle = i.serviceClientWithoutSession = i.hasGoogleClient = true;
            }),
         "Back | Use samples for now [Go on with sample data; connect in Settings any time (Escape)] | Sign in with "
         "Google [Sign in with your own Google account, not a shared one, in your browser (Return)] | Google "
         "sign-in"},
        {"connect, signing in",
         on(P::connect, [](BarInputs& i) { i.signsInWithGoogle = i.hasGoogleClient = i.signingInToGoogle = true; }),
         "Back | Use samples for now [Go on with sample data; connect in Settings any time (Escape)] | Waiting for "
         "Google… [Sign in with Google in your browser (Return)] | Google sign-in"},
        {"connect, no Google client",
         on(P::connect, [](BarInputs& i) { i.signsInWithGoogle = true; }),
         "Back | Use samples for now [Go on with sample data; connect in Settings any time (Escape)] | Set up Gmail "
         "[Walk through the one-time Gmail setup, about 10 minutes (Return)] | Google sign-in"},
        {"connect, nothing connected", on(P::connect),
         "Back | - | Use samples for now [Go on with sample data; connect in Settings any time (Return)] | advance"},
        {"connect, something connected", on(P::connect, [](BarInputs& i) { i.somethingConnected = true; }),
         "Back | - | " + next},
        {"connect first in the quick run", on(P::connect, [](BarInputs& i) { i.firstShown = true; }),
         "- | - | Use samples for now [Go on with sample data; connect in Settings any time (Return)] | advance"},
        {"people, nobody", on(P::people),
         "Back | Skip [Go on; star anyone on their card later (Escape)] | " + next},
        {"people, a name typed", on(P::people, [](BarInputs& i) { i.typedPerson = QStringLiteral(" Ana \n"); }),
         "Back | - | Add [Put them first (Return)] | add the person"},
        {"people, only white space typed", on(P::people, [](BarInputs& i) { i.typedPerson = QStringLiteral(" \n"); }),
         "Back | Skip [Go on; star anyone on their card later (Escape)] | " + next},
        {"people, someone first", on(P::people, [](BarInputs& i) { i.priorityPeopleEmpty = false; }),
         "Back | - | " + next},
        {"day", on(P::day), "Back | - | " + next},
        {"day, quick run", on(P::day, [](BarInputs& i) { i.quickFirstRun = true; }),
         "Back | - | Open Brenvix [Go to the next page (Return)] | advance"},
        {"day, quick run with Gmail", on(P::day, [](BarInputs& i) { i.quickFirstRun = i.gmailConnected = true; }),
         "Back | - | Open my day [Go to the next page (Return)] | advance"},
        {"notes, unanswered", on(P::notes),
         "Back | Not now [Go on without notifications; turn them on later in Settings (Escape)] | Send me this each "
         "morning [Your desktop asks whether Brenvix may send notifications (Return)] | ask for notifications"},
        {"notes, asking", on(P::notes, [](BarInputs& i) { i.requestingNotifications = true; }),
         "Back | - | Waiting… (off) [Your desktop asks whether Brenvix may send notifications (Return)] | none"},
        {"notes, answered", on(P::notes, [](BarInputs& i) { i.notificationsOn = false; }), "Back | - | " + next},
        {"midday", on(P::midday), "Back | - | " + next},
        {"home while a request runs", on(P::home, [](BarInputs& i) { i.requestingNotifications = true; }),
         "Back | - | Continue (off) [Go to the next page (Return)] | advance"},
        {"first card", on(P::firstCard), "Back | - | " + next},
        {"ready", on(P::ready), "Back | - | Open Brenvix [Close this tour and open Brenvix (Return)] | advance"},
        {"ready, Gmail connected", on(P::ready, [](BarInputs& i) { i.gmailConnected = true; }),
         "Back | - | Open my day [Close this tour and open Brenvix (Return)] | advance"},
    };
    // EXPECT_EQ rather than ASSERT_EQ lets the remaining rows run after a mismatch, and the label
    // tells which row it was.
    for (const auto& c : cases)
        EXPECT_EQ(render(bar(c.in)), c.expected) << c.what;
    // Checks Back's help once here, because render leaves it out of every row.
    EXPECT_EQ(bar(on(P::name)).back.help, QStringLiteral("Go back to the previous page (Ctrl+[)"));
}

// A flow over a model of its own in a home of its own.
class BarKeys : public test::TempHome {
  protected:
    // The base class sets up first, so the home is in place before the model is built. TearDown
    // goes the opposite way and drops the model while that home still stands.
    void SetUp() override {
        TempHome::SetUp();
        model.emplace(world.env());
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.firstName = QStringLiteral("Dana");
            p.glassSea = false;
        });
        // Answers the permission question from the test itself, so the notes page can be taken
        // through a yes without a desktop prompt.
        listState(*model).notifier->authorization = [] { return Notifier::Authorization::authorized; };
    }
    void TearDown() override {
        model.reset();
        TempHome::TearDown();
    }
    // Declared before the model, which is built from its environment: members are destroyed in
    // reverse order, so the world outlives the model even if TearDown did not reset it.
    test::ModelWorld world;
    std::optional<AppModel> model;
};

// One flow runs through the whole test, so the steps depend on their order. The return value of
// pressBarKey tells whether the bar took the key, and the step tells what the key did; both are
// checked because a key can be taken without leaving the page.
TEST_F(BarKeys, TheButtonsActAsTheirRowsSay) {
    OnboardingFlow flow(*model);
    const auto key = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) { return pressBarKey(flow, k, m); };
    EXPECT_FALSE(key(Qt::Key_Escape)); // welcome offers no secondary button
    EXPECT_TRUE(key(Qt::Key_Return));
    EXPECT_EQ(flow.step(), P::name);
    EXPECT_TRUE(key(Qt::Key_BracketLeft, Qt::ControlModifier));
    EXPECT_EQ(flow.step(), P::welcome);
    EXPECT_FALSE(key(Qt::Key_BracketLeft, Qt::ControlModifier)); // no Back on the first page

    // go jumps straight to a page, so the pages between need no answers. With an empty pick the
    // primary button is off and its action is none: Return is refused and the page stays.
    flow.go(P::places);
    flow.setPicked({});
    EXPECT_FALSE(key(Qt::Key_Return));
    EXPECT_EQ(flow.step(), P::places);

    flow.go(P::people);
    flow.setTypedPerson(QStringLiteral("Ana"));
    // Qt reports the keypad's key as Key_Enter with KeypadModifier, not as Key_Return, so this
    // checks that both work. The typed name makes the button Add, which clears the field and stays
    // on the page, ready for another name.
    EXPECT_TRUE(key(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(flow.step(), P::people);
    EXPECT_TRUE(flow.typedPerson().isEmpty());

    flow.go(P::notes);
    EXPECT_TRUE(key(Qt::Key_Return));
    // Pending events run before the answer is read, since it may arrive through the event loop
    // rather than inside the key press.
    QCoreApplication::processEvents();
    // The optional has three states: empty while unanswered, true for yes, false for no. Setting
    // it back to empty further down makes the page ask again, which brings "Not now" and its
    // Escape key back.
    EXPECT_EQ(flow.notificationsOn(), std::optional<bool>(true));
    EXPECT_FALSE(flow.requestingNotifications());
    EXPECT_TRUE(flow.notificationsAnswered());
    EXPECT_FALSE(coreState(*model).prefs().notificationsDeclined);
    EXPECT_EQ(flow.step(), P::notes); // the answer shows; the flow waits

    // "Not now" records the refusal and moves on; an open dialog keeps the keys.
    flow.setNotificationsOn(std::nullopt);
    // A setup name that isn't empty stands for an open dialog. The same Escape is refused now and
    // taken once the name is cleared, so the dialog alone accounts for the difference.
    flow.setSetup(QStringLiteral("google"));
    EXPECT_FALSE(key(Qt::Key_Escape));
    flow.setSetup({});
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_TRUE(coreState(*model).prefs().notificationsDeclined);
    // Only leaving the page is checked, not which page follows, so a change in the page order
    // after notes does not break this test.
    EXPECT_NE(flow.step(), P::notes);
}

// A GitHub token that lands while the connect page shows turns the bar's
// offer of samples into going on.
TEST_F(BarKeys, TheConnectPageFollowsATokenThatLands) {
    OnboardingFlow flow(*model);
    // With only Slack picked, Gmail is not the first place, so the Google sign-in does not take
    // the primary button and the offer of samples is what shows at first.
    flow.setPicked({QStringLiteral("slack")});
    flow.go(P::connect);
    OnboardingBarState state;
    state.setFlow(&flow);
    // An assertion, because the last check says only that the title is no longer this one: it
    // would pass for nothing if the bar had started with another title.
    ASSERT_EQ(state.primary()[QStringLiteral("title")].toString(), QStringLiteral("Use samples for now"));
    // The spy is attached after setFlow, so it counts only signals that come from the token and
    // not those from setting the flow.
    QSignalSpy changed(&state, &OnboardingPageView::changed);
    sourcesState(*model).setSecrets({{QString(Keychain::githubToken), QStringLiteral("ghp-1")}});
    QCoreApplication::processEvents();
    // At least one signal is asked for, not exactly one, as a single change of secrets may be
    // announced more than once.
    EXPECT_GE(changed.count(), 1);
    EXPECT_NE(state.primary()[QStringLiteral("title")].toString(), QStringLiteral("Use samples for now"));
}

// An item of the QML type `type` is among the items under `item`.
bool shows(const QQuickItem* item, const char* type) {
    // QML types get a generated class name with a suffix after the type's own name, such as
    // "_QMLTYPE_12", so only the start is compared. A longer type name with the same start would
    // match too.
    if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(type)))
        return true;
    const auto children = item->childItems();
    return std::ranges::any_of(children, [type](const QQuickItem* child) { return shows(child, type); });
}

// Sends keys to a real window instead of calling pressBarKey, which covers the order in which the
// window and its page get them. The engine is declared before the registry that uses it and so is
// destroyed after it.
TEST_F(BarKeys, TheWelcomeWindowTakesTheKeysBeforeItsPage) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::WindowRegistry windows(engine, *model);
    QQuickWindow* window = windows.open(QString::fromLatin1(shell::kWelcomeWindow));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->size(), QSize(560, 700));
    // Finds the flow the window itself uses, so moving it from the test moves the visible page,
    // and its step shows what the keys did.
    auto* flow = window->findChild<OnboardingFlow*>();
    ASSERT_TRUE(flow);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(flow->step(), P::name);
    EXPECT_TRUE(shows(window->contentItem(), "OnboardingNamePage"));
    QTest::keyClick(window, Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(flow->step(), P::welcome);
    // With the agent question open, Escape closes the question, not the page.
    flow->go(P::role);
    flow->setConfirmingAgent(QStringLiteral("claudeCode"));
    // Lets the window react to the question before Escape is sent; the key would otherwise reach a
    // window that has not yet brought it up.
    QCoreApplication::processEvents();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(flow->confirmingAgent().isEmpty());
    EXPECT_EQ(flow->step(), P::role);
    // Return on the last page ends the run: the main window takes the place
    // of the welcome window.
    flow->go(P::ready);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(coreState(*model).prefs().hasOnboarded);
    EXPECT_FALSE(window->isVisible());
    // Looks the main window up instead of opening it, so finding it visible shows that ending the
    // run opened it.
    QQuickWindow* main = windows.window(QString::fromLatin1(shell::kMainWindow));
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
}

// The first item of the QML or C++ type `type` under `item`, depth first.
QQuickItem* firstOf(QQuickItem* item, const char* type) {
    // Two tests cover two kinds of type. inherits finds a C++ class such as QQuickComboBox even
    // when a QML type extends it, while the prefix test finds QML types by the start of their
    // generated class name.
    if (item->inherits(type) || QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(type)))
        return item;
    const auto children = item->childItems();
    // The item itself is tried before its children, and each child's whole subtree before the next
    // child. Null means no match anywhere below.
    for (QQuickItem* child : children)
        if (QQuickItem* found = firstOf(child, type))
            return found;
    return nullptr;
}

TEST_F(BarKeys, AnOpenTimeMenuOnTheDayPageKeepsReturnAndEscape) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::WindowRegistry windows(engine, *model);
    QQuickWindow* window = windows.open(QString::fromLatin1(shell::kWelcomeWindow));
    ASSERT_TRUE(window);
    auto* flow = window->findChild<OnboardingFlow*>();
    ASSERT_TRUE(flow);
    flow->go(P::day);
    // The page may need some turns of the event loop to appear. This has to be an assertion: the
    // next line hands the found page to firstOf, which uses its item without a null check.
    ASSERT_TRUE(test::spinUntil([&] { return firstOf(window->contentItem(), "OnboardingDayPage") != nullptr; }));
    QQuickItem* menu = firstOf(firstOf(window->contentItem(), "OnboardingDayPage"), "QQuickComboBox");
    ASSERT_TRUE(menu);
    auto* popup = menu->property("popup").value<QObject*>();
    ASSERT_TRUE(popup);
    // Focus on the closed combo box must not count as an open menu, or the footer would lose
    // Return whenever the box was focused.
    menu->forceActiveFocus();
    EXPECT_FALSE(menuHasFocus(*window));
    // Popups can animate, so this waits for "opened", which turns true only once the popup is
    // fully open, unlike "visible", which is already true while it opens. Both keys below are thus
    // sent to a finished menu.
    const auto open = [&] {
        QMetaObject::invokeMethod(popup, "open");
        EXPECT_TRUE(test::spinUntil([&] { return popup->property("opened").toBool(); }));
        EXPECT_TRUE(menuHasFocus(*window));
    };

    // Return chooses in the menu, Escape closes it; the page stays.
    open();
    QTest::keyClick(window, Qt::Key_Escape);
    // Closing can take time as well, so the test waits until the popup is gone before it opens it
    // again or relies on the footer's keys.
    EXPECT_TRUE(test::spinUntil([&] { return !popup->property("visible").toBool(); }));
    EXPECT_EQ(flow->step(), P::day);
    open();
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(test::spinUntil([&] { return !popup->property("visible").toBool(); }));
    EXPECT_EQ(flow->step(), P::day);

    // With the menu closed, Return is the footer's again.
    EXPECT_FALSE(menuHasFocus(*window));
    QTest::keyClick(window, Qt::Key_Return);
    // The same key that left the page alone while the menu was open now moves on, so the menu and
    // not the page was holding it.
    EXPECT_NE(flow->step(), P::day);
}

} // namespace
} // namespace brx::windows
