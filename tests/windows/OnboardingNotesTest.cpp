/*
 * Checks the first-run page about notifications: its sample message, its preview and detail texts,
 * the answer it shows, the midday switch and the way to the desktop's settings. The message is
 * tested as a plain function over a table, while the page tests drive an OnboardingNotesView
 * through the flow and the preferences and read it again after each change. The last test puts a
 * small script on PATH and waits for it to write down its argument, so it runs a real process and
 * needs a POSIX shell.
 */
#include "windows/OnboardingNotes.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"

#include "model/CoreState.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"
#include "windows/OnboardingFlow.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::windows {
namespace {

struct OnboardingNotesMessage {
    int cardsLeft;
    const char* firstCounterpart;
    const char* message;
};

class OnboardingNotesSampleMessage : public ::testing::TestWithParam<OnboardingNotesMessage> {};

// With no card left the message still counts one thing, and names nobody.
TEST_P(OnboardingNotesSampleMessage, CountsTheCardsLeftAndNamesTheFirst) {
    // Each thing counts for three minutes, so 3 cards give about 9. Zero cards are counted as one,
    // giving "1 thing needs you" and 3 minutes, and the empty name drops the "First up" sentence.
    // The two meetings are part of the sample and do not vary.
    EXPECT_EQ(sampleMorningMessage(GetParam().cardsLeft, QString::fromUtf8(GetParam().firstCounterpart)),
              QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cards, OnboardingNotesSampleMessage,
    ::testing::Values(
        OnboardingNotesMessage{3, "Rhona Vale",
                               "2 meetings, and 3 things need you (about 9 min). First up: Rhona Vale."},
        OnboardingNotesMessage{0, "", "2 meetings, and 1 thing needs you (about 3 min)."},
        OnboardingNotesMessage{1, "Iben Dahl", "2 meetings, and 1 thing needs you (about 3 min). First up: Iben Dahl."},
        OnboardingNotesMessage{2, "Tove", "2 meetings, and 2 things need you (about 6 min). First up: Tove."}));

struct OnboardingNotesPage : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    OnboardingFlow flow{model};
};

TEST_F(OnboardingNotesPage, GreetsByTheTrimmedNameAndSaysWhenNothingIsConnected) {
    OnboardingNotesView view;
    view.setFlow(&flow);
    EXPECT_EQ(view.previewTitle(), QStringLiteral("Your day is ready"));
    coreState(model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral(" \n "); });
    EXPECT_EQ(view.previewTitle(), QStringLiteral("Your day is ready"));
    // The preview keeps the full name and trims only its ends, unlike the pages that address the
    // user by the first word.
    coreState(model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral("  Dana Whitfield\n"); });
    EXPECT_EQ(view.previewTitle(), QStringLiteral("Good morning, Dana Whitfield"));
    EXPECT_EQ(view.previewAccessible(), QStringLiteral("Preview: Good morning, Dana Whitfield. ") + view.previewMessage());

    // The hour is taken from `morningTimeText`, so the check does not depend on how the model
    // writes the time.
    EXPECT_EQ(view.detail(), QStringLiteral("At ") + morningTimeText(model) +
                                 QStringLiteral(", one notification with your plan. Otherwise only what can't wait "
                                                "reaches you: a meeting about to start, a coding agent waiting. They "
                                                "start once you connect an account."));
    // Agent hooks that were seen count as something connected, even with no account: the closing
    // sentence about connecting one has to go.
    coreState(model).mutatePrefs([](Preferences& p) { p.agentHooksSeen = true; });
    EXPECT_TRUE(view.detail().endsWith(QStringLiteral("a coding agent waiting.")));
}

TEST_F(OnboardingNotesPage, ShowsTheAnswerAndTheMiddaySwitchOnlyInThePlainLook) {
    OnboardingNotesView view;
    view.setFlow(&flow);
    // The outcome has three states. It is empty until an answer has come, so an unanswered
    // question is not shown as a refusal.
    EXPECT_EQ(view.outcome(), QString());
    flow.setNotificationsOn(true);
    EXPECT_EQ(view.outcome(), QStringLiteral("on"));
    flow.setNotificationsOn(false);
    EXPECT_EQ(view.outcome(), QStringLiteral("off"));

    // The glass look asks on a page of its own.
    EXPECT_FALSE(view.middayShown());
    // Both flags are changed together to reach the plain look from the model's starting look.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.glassSea = false;
        p.classicLook = true;
    });
    const std::vector<OnboardingPage> plainPages = flow.shown();
    // In the plain look the flow has no midday page, so the switch on this view must be there
    // instead; otherwise the question would not be asked in either place.
    ASSERT_EQ(std::ranges::find(plainPages, OnboardingPage::midday), plainPages.end());
    EXPECT_TRUE(view.middayShown());
    EXPECT_TRUE(view.middayOn());
    view.setMidday(false);
    // The choice is stored as an optional, so a "no" is a value of its own and differs from no
    // choice made. The switch reads on before the test sets it.
    EXPECT_EQ(coreState(model).prefs().middayCheckInChoice, std::optional<bool>(false));
    EXPECT_FALSE(view.middayOn());
}

// Sets PATH to one folder for the life of the object.
class OnboardingNotesPath {
  public:
    // PATH belongs to the whole process, so two of these must not overlap carelessly: each puts
    // back what it found when it was made. The test ends the first one's block before it makes the
    // second.
    explicit OnboardingNotesPath(const QString& folder) : saved_(qgetenv("PATH")) { qputenv("PATH", folder.toUtf8()); }
    ~OnboardingNotesPath() { qputenv("PATH", saved_); }

  private:
    QByteArray saved_;
};

TEST_F(OnboardingNotesPage, OffersTheDesktopsSettingsOnlyWhenGnomeSettingsIsOnThePath) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    {
        // The folder is still empty, so no settings program can be found whatever the machine has
        // installed.
        const OnboardingNotesPath path(bin.path());
        OnboardingNotesView view;
        view.setFlow(&flow);
        EXPECT_FALSE(view.settingsShown());
        EXPECT_EQ(view.settingsNote(), QStringLiteral("Turn notifications on in your desktop's settings."));
        EXPECT_FALSE(openNotificationSettings());
    }

    // A stand-in for GNOME's settings that writes down what it was asked.
    const QString asked = bin.filePath(QStringLiteral("asked"));
    const QString program = bin.filePath(QStringLiteral("gnome-control-center"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The argument goes to a ".part" file that is then renamed, so the awaited file appears with
    // its content complete. `mv` is named by its full path because PATH holds just the test's
    // folder, and `echo` is built into the shell.
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1.part' && /bin/mv '%1.part' '%1'\n").arg(asked).toUtf8());
    // Closing writes out the buffered text and must come before the script is run: Linux refuses
    // to execute a file that is still open for writing.
    script.close();
    // The lookup on PATH accepts executable files only, so without the owner's execute bit the
    // page would go on hiding the settings button.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const OnboardingNotesPath path(bin.path());
    OnboardingNotesView view;
    view.setFlow(&flow);
    EXPECT_TRUE(view.settingsShown());
    EXPECT_EQ(view.settingsNote(), QString());
    EXPECT_EQ(notificationSettingsCommand().program, program);
    view.openSettings();
    // The script runs in a process of its own, so its file turns up some time after `openSettings`
    // returns. The wait ends as soon as the file exists and gives up after five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(asked); }, 5000));
    QFile answer(asked);
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    EXPECT_EQ(answer.readAll().trimmed(), QByteArray("notifications"));
}

} // namespace
} // namespace brx::windows
