// The General tab: the messages slider and the threshold it stores, the
// day's rhythm on a fresh install and with odd stored days, the muted kinds,
// the login item (faked, then the real autostart entry), the one footer
// note, the notifications notice, and the products section of the glass
// look with what its "Open" does.
#include "windows/GeneralSettings.h"

#include "foundation/Codec.h"
#include "foundation/LoginItem.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/Toast.h"
#include "model/records/TrackedUsage.h"
#include "platform/NotificationPermission.h"
#include "state/Preferences.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/WindowItems.h"
#include "tests/windows/ModelWithDefaults.h"
#include "ui/ShowMainWindow.h"
#include "windows/OnboardingFlow.h"
#include "windows/PhoneCaptureSection.h"
#include "windows/SettingsView.h"
#include "windows/YourProducts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace brx::windows {
namespace {

// Rows reach QML as maps, so tests find them by "key" and not by position. An unknown key gives an
// empty map, whose values read as 0, false or an empty string.
QVariantMap generalRowByKey(const QVariantList& rows, const QString& key) {
    for (const QVariant& v : rows)
        if (v.toMap().value(QStringLiteral("key")).toString() == key)
            return v.toMap();
    return {};
}

// Lets the page's background reads (the notifications' state) finish.
void settleGeneralReads() {
    // Handling one event can post another, so a single pass may not reach the end of a chain. The
    // count is fixed and nothing waits on a clock: a pass with no pending events returns at once.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Puts the settings page over a model with default preferences and replaces what would touch the
// machine with lambdas that read this fixture's fields. A test changes a field and the page meets
// the new value at its next read. open() is apart from SetUp so that a test can store odd
// preferences, or choose the look, before the page first sees the model.
struct GeneralPage : ::testing::Test, test::ModelWithDefaults {
    void SetUp() override {
        coreState(model).savingStopped = true;
        // The answer is taken from the field at each call, so a test can change the permission
        // while the page is open.
        listState(model).notifier->authorization = [this] { return status; };
    }
    // A page over the model with a login item in memory that refuses
    // changes while `refuse` holds.
    void open() {
        // The fakes go in before setModel, because setting the model starts the page's first
        // reads. In the other order those reads could reach the real login item or desktop.
        page.setLoginItem({[this] { return loginOn; },
                           [this](bool on) -> std::expected<void, QString> {
                               // A refusal returns before loginOn is touched, so reading the item
                               // afterwards still gives the old state, as with a real failed
                               // change.
                               if (refuse)
                                   return std::unexpected(QStringLiteral("no"));
                               loginOn = on;
                               return {};
                           }});
        // The first function says whether the desktop has a settings program to open, the second
        // counts how often it was opened.
        page.setNotificationsSettings({[this] { return controlCenter; }, [this] { ++opened; }});
        page.setDesktopOffersKeys([this] { return offersKeys; });
        page.setModel(model);
        settleGeneralReads();
    }
    const Preferences& prefs() const { return coreState(model).prefs(); }

    Notifier::Authorization status = Notifier::Authorization::authorized;
    bool loginOn = false;
    bool refuse = false;
    bool controlCenter = true;
    // False means the desktop has no way to give shortcuts at all, which has a different footer
    // note from a shortcut that another app holds.
    bool offersKeys = true;
    int opened = 0;
    // Declared last so that it is destroyed first, while the fields its lambdas read still exist.
    GeneralSettingsView page;
};

TEST(GeneralSlider, PositionsComeFromTheThresholdAndWriteItsLiteral) {
    // A stored value between two steps takes the nearest step below it: 0.65 counts as 0.6,
    // position 2, and 0.55 as 0.5, position 3. Values beyond the ends stay on the end positions,
    // so 0.85 gives 0 and 0.3 gives 4.
    const struct {
        double stored;
        int position;
    } reads[] = {{0.4, 4}, {0.5, 3}, {0.55, 3}, {0.6, 2}, {0.65, 2}, {0.7, 1}, {0.8, 0}, {0.85, 0}, {0.3, 4}};
    for (const auto& r : reads)
        EXPECT_EQ(messagesShownPosition(r.stored), r.position) << r.stored;
    // Indexed by slider position, so moving up the slider lowers the threshold. The comparison
    // below is exact on purpose: working a step out as 0.8 - 0.2 gives slightly more than 0.6 in
    // floating point, and a message judged 0.6 would then miss it.
    const double literals[] = {0.8, 0.7, 0.6, 0.5, 0.4};
    for (int position = 0; position <= 4; ++position) {
        // Exactly the literal: 0.6 must still let a message judged 0.6 through.
        EXPECT_EQ(thresholdForPosition(position), literals[position]) << position;
        // The way back must land on the same position, or the slider would jump after storing its
        // own value.
        EXPECT_EQ(messagesShownPosition(thresholdForPosition(position)), position);
    }
}

TEST_F(GeneralPage, AFreshInstallShowsTheDefaultRhythmAndNothingMuted) {
    open();
    const QVariantMap morning = generalRowByKey(page.times(), QStringLiteral("morning"));
    const QVariantMap shutdown = generalRowByKey(page.times(), QStringLiteral("shutdown"));
    // Hour and minute are joined into minutes since midnight, so one comparison covers both: 8:45
    // is 525 and 16:30 is 990.
    EXPECT_EQ(morning.value(QStringLiteral("hour")).toInt() * 60 + morning.value(QStringLiteral("minute")).toInt(),
              8 * 60 + 45);
    EXPECT_EQ(shutdown.value(QStringLiteral("hour")).toInt() * 60 + shutdown.value(QStringLiteral("minute")).toInt(),
              16 * 60 + 30);
    EXPECT_EQ(page.workDays(), (QVariantList{2, 3, 4, 5, 6}));
    EXPECT_EQ(page.messagesShown(), 2);
    EXPECT_FALSE(page.archiveClosesCards());
    // A notification row is on when its kind is missing from the muted list, so with nothing muted
    // each row reads as on.
    for (const QVariant& row : page.notifySwitches())
        EXPECT_TRUE(row.toMap().value(QStringLiteral("on")).toBool());

    // Goes to 4 first so that the return to 2 has something to change: 0.6 is then known to be
    // written, not just left over from the default.
    page.setMessagesShown(4);
    EXPECT_EQ(prefs().triageThreshold, 0.4);
    page.setMessagesShown(2);
    EXPECT_EQ(prefs().triageThreshold, 0.6);
    page.pickTime(QStringLiteral("morning"), 9, 15);
    EXPECT_EQ(prefs().morningHour, 9);
    EXPECT_EQ(prefs().morningMinute, 15);
    // A time off its menu's hours changes nothing.
    page.pickTime(QStringLiteral("morning"), 14, 0);
    EXPECT_EQ(prefs().morningHour, 9);
}

TEST_F(GeneralPage, WorkDaysKeepOneDayAndStoreOnlyRealDaysAscending) {
    // Neither 0 nor 8 is a day number, so nothing usable is stored and the page shows the default
    // days instead of an empty week.
    coreState(model).mutatePrefs([](Preferences& p) { p.workDays = {0, 8}; });
    open();
    EXPECT_EQ(page.workDays(), (QVariantList{2, 3, 4, 5, 6}));
    // 9 is dropped as no real day, the second 1 is merged with the first and the rest are sorted,
    // which leaves 1, 3, 7.
    page.setWorkDays({7, 1, 9, 3, 1});
    EXPECT_EQ(prefs().workDays, (DayNumbers{1, 3, 7}));
    // An empty choice is ignored, so the days stored before it stay.
    page.setWorkDays({});
    EXPECT_EQ(prefs().workDays, (DayNumbers{1, 3, 7}));
}

TEST_F(GeneralPage, MutingAddsTheKindOnceAndUnmutingTakesEveryCopy) {
    // The same kind is stored twice, with another between, to show that both switch directions
    // cope with a list that already holds duplicates.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.mutedNotifications = {QStringLiteral("heldTime"), QStringLiteral("meetings"), QStringLiteral("heldTime")};
    });
    open();
    // Off means muted. The two stored copies become one, at the end of the list, after "meetings".
    page.setSwitch(QStringLiteral("notify:heldTime"), false);
    EXPECT_EQ(prefs().mutedNotifications, (TextList{QStringLiteral("meetings"), QStringLiteral("heldTime")}));
    // Both directions must deal with every copy: one left behind would keep the kind muted while
    // the user had just turned it on.
    page.setSwitch(QStringLiteral("notify:heldTime"), true);
    EXPECT_EQ(prefs().mutedNotifications, (TextList{QStringLiteral("meetings")}));
    // The part after "notify:" has to be a known kind; an unknown one is not added to the list.
    page.setSwitch(QStringLiteral("notify:nothing"), false);
    EXPECT_EQ(prefs().mutedNotifications, (TextList{QStringLiteral("meetings")}));
}

TEST_F(GeneralPage, TheMiddaySwitchFollowsTheLookUntilFlipped) {
    // No choice is stored yet, so the look decides, and the classic look has the midday switch on.
    coreState(model).mutatePrefs([](Preferences& p) { p.classicLook = true; });
    open();
    EXPECT_TRUE(generalRowByKey(page.rhythmSwitches(), QStringLiteral("midday")).value(QStringLiteral("on")).toBool());
    page.setSwitch(QStringLiteral("midday"), false);
    // Leaves the classic look and comes back, which would turn the switch on again if the look
    // still decided. The stored choice has to win.
    coreState(model).mutatePrefs([](Preferences& p) { p.classicLook = false; });
    coreState(model).mutatePrefs([](Preferences& p) { p.classicLook = true; });
    EXPECT_FALSE(generalRowByKey(page.rhythmSwitches(), QStringLiteral("midday")).value(QStringLiteral("on")).toBool());
    EXPECT_EQ(prefs().middayCheckInChoice, false);
}

TEST_F(GeneralPage, RemoveTakesEveryCopyOfTheSubject) {
    // "Invoice" is stored twice around another subject, so removing just the first match would
    // leave one behind.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.notWaitingOn = {QStringLiteral("Invoice"), QStringLiteral("Re: x"), QStringLiteral("Invoice")};
    });
    open();
    // The quotes and the ellipsis belong to the shown text alone. Removal below takes the subject
    // as stored, "Invoice".
    EXPECT_EQ(page.notWaitingOn().front().toMap().value(QStringLiteral("shown")).toString(), u"“Invoice…”");
    page.removeNotWaitingOn(QStringLiteral("Invoice"));
    EXPECT_EQ(prefs().notWaitingOn, (TextList{QStringLiteral("Re: x")}));
}

TEST_F(GeneralPage, ARefusedLoginItemSpringsBackWithTheProblemAndALaterSuccessClearsIt) {
    refuse = true;
    // With all three shortcuts registered the footer has nothing to say about keys, so what it
    // shows can only come from the login item.
    listState(model).setShortcutRegistered(true);
    listState(model).setAddShortcutRegistered(true);
    listState(model).setAgentShortcutRegistered(true);
    open();
    int changes = 0;
    // Connected after open(), so signals from loading the page are not counted.
    QObject::connect(&page, &GeneralSettingsView::changed, [&] { ++changes; });
    // The value in the model ends up as it was, yet the signal still has to come. A QML switch
    // flips itself when clicked and returns to the true state only when told to read it again.
    page.setSwitch(QStringLiteral("openAtLogin"), true);
    EXPECT_GT(changes, 0) << "the switch must be told to show the model again";
    EXPECT_FALSE(page.openAtLogin());
    EXPECT_FALSE(generalRowByKey(page.computerSwitches(), QStringLiteral("openAtLogin")).value(QStringLiteral("on")).toBool());
    EXPECT_EQ(page.footerNote(),
              u"Brenvix couldn't add itself to your login items. Try the switch in Settings → General.");
    // The page and the onboarding share one wording, so a change to either text alone fails here.
    EXPECT_EQ(page.footerNote(), OnboardingFlow::loginItemProblem());

    refuse = false;
    // The same request now succeeds, which must clear the stored problem as well as turn the item
    // on; otherwise the footer would go on reporting the old failure.
    page.setSwitch(QStringLiteral("openAtLogin"), true);
    EXPECT_TRUE(page.openAtLogin());
    EXPECT_EQ(page.loginProblem(), std::nullopt);
    EXPECT_EQ(page.footerNote(), QString());
}

TEST_F(GeneralPage, TheRealLoginItemIsTheAutostartEntry) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Set up before the page is made, because this test puts no fake in place and the switch
    // writes a real entry below the home folder.
    test::ScopedHome home(root.path());
    GeneralSettingsView real;
    real.setModel(model);
    real.setSwitch(QStringLiteral("openAtLogin"), true);
    EXPECT_TRUE(real.openAtLogin());
    QFile entry(LoginItem::autostartFilePath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The line breaks on both sides make this match a whole line, so the text cannot be found
    // inside a longer value or another key. The program's path goes through execArgument, since an
    // Exec value has its own quoting rules.
    EXPECT_TRUE(entry.readAll().contains(
        "\nExec=" + LoginItem::execArgument(QCoreApplication::applicationFilePath()).toUtf8() + "\n"));
    entry.close();

    real.setSwitch(QStringLiteral("openAtLogin"), false);
    EXPECT_FALSE(real.openAtLogin());
    // Turning the item off deletes the entry rather than leaving it there marked as disabled.
    EXPECT_FALSE(QFileInfo::exists(LoginItem::autostartFilePath()));
    EXPECT_EQ(real.loginProblem(), std::nullopt);

    // A folder that cannot be written to; root writes into read-only
    // folders, so for root a file stands where the folder should be.
    const QString folder = QFileInfo(LoginItem::autostartFilePath()).absolutePath();
    // The folder made by the first switch has to go, so that either a plain file or a read-only
    // folder can take its place.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    if (::geteuid() == 0) {
        test::put(folder, "not a folder");
    } else {
        ASSERT_TRUE(QDir().mkpath(folder));
        // 0500 lets the owner list and enter the folder but not create files in it. The mode is
        // put back to 0700 at the end so that the temporary folder can be deleted.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    }
    // A real write error has to take the same path as the fake refusal: the switch stays off and
    // the footer shows the shared text.
    real.setSwitch(QStringLiteral("openAtLogin"), true);
    EXPECT_FALSE(real.openAtLogin());
    EXPECT_EQ(real.footerNote(), OnboardingFlow::loginItemProblem());
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

TEST_F(GeneralPage, TheFooterTellsKeysTakenFromKeysThisDesktopCannotGive) {
    // The held flags stand in the order Ctrl+Alt+Space, Ctrl+Alt+N, Ctrl+Alt+W. So false, true,
    // false names the first and the last, and true, false, true names only Ctrl+Alt+N. With
    // shortcuts turned off there is no note, although none is held.
    const struct {
        const char* what;
        bool shortcuts;
        bool offers;
        bool held[3];
        const char16_t* note;
    } cases[] = {
        {"all held", true, true, {true, true, true}, u""},
        {"two taken", true, true, {false, true, false},
         u"Another app is already using Ctrl+Alt+Space and Ctrl+Alt+W."},
        {"one taken", true, true, {true, false, true}, u"Another app is already using Ctrl+Alt+N."},
        {"no way to take keys", true, false, {false, false, false},
         u"Shortcuts from any app aren't available on this desktop."},
        {"shortcuts off", false, false, {false, false, false}, u""},
    };
    // Opened once for all the cases: the footer is worked out from the current state, so it has to
    // follow each change without a refresh.
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        offersKeys = c.offers;
        coreState(model).mutatePrefs([&](Preferences& p) { p.globalShortcut = c.shortcuts; });
        listState(model).setShortcutRegistered(c.held[0]);
        listState(model).setAddShortcutRegistered(c.held[1]);
        listState(model).setAgentShortcutRegistered(c.held[2]);
        EXPECT_EQ(page.footerNote(), QString::fromUtf16(c.note));
    }
    // A login problem comes first.
    refuse = true;
    page.setSwitch(QStringLiteral("openAtLogin"), true);
    EXPECT_EQ(page.footerNote(), OnboardingFlow::loginItemProblem());
}

// The simple look keeps the morning summary and the away switch on this tab,
// sending the user to Accounts while Slack and Google are missing.
TEST(SimpleGeneralDay, TheSummaryOffersWhatIsConnectedOrStoredAndTheAwaySwitchCanAlwaysGoOff) {
    // These cases need no page and no model: phoneSectionFace turns a set of plain facts into what
    // the section shows, so each row can state its facts directly.
    PhoneFacts none;
    PhoneFacts emailStored;
    // The choice is stored but no Google account is connected, as when an account is removed after
    // the summary was set up.
    emailStored.summary = MorningSummaryChannel::email;
    PhoneFacts slack;
    slack.slackToken = slack.slackConnected = true;
    PhoneFacts awayWithoutSlack;
    awayWithoutSlack.away = true;
    PhoneFacts managed = slack;
    // It is the presence of a managed value that counts, not whether it is true. Set to false, it
    // still brings the note and locks the switch, while the plain Slack facts, where it is unset,
    // do neither.
    managed.managedAway = false;
    const QString connect =
        QStringLiteral("Connect Slack or Gmail in Accounts to get the three things that matter most each morning");
    // Email or Slack is listed when it is connected or already stored, and the summary is enabled
    // once there is more than "Off" to pick. The away switch needs Slack to go on, but one that is
    // already on stays enabled so that it can be turned off.
    const struct {
        const char* what;
        PhoneFacts facts;
        QStringList options;
        bool summaryEnabled;
        bool helpAsksToConnect;
        bool awayEnabled;
        bool awayOn;
        bool managedNote;
    } cases[] = {
        {"nothing connected", none, {"Off"}, false, true, false, false, false},
        {"email stored, no Google", emailStored, {"Off", "By email to you"}, true, true, false, false, false},
        {"Slack connected", slack, {"Off", "In your Slack DM"}, true, false, true, false, false},
        {"away on without Slack", awayWithoutSlack, {"Off"}, false, true, true, true, false},
        {"organisation sets away", managed, {"Off", "In your Slack DM"}, true, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PhoneSectionFace face = phoneSectionFace(c.facts, SettingsLook::simple);
        QStringList titles;
        for (const SummaryOption& option : face.summaryOptions) {
            titles << option.title;
        }
        EXPECT_EQ(titles, c.options);
        EXPECT_EQ(face.summaryEnabled, c.summaryEnabled);
        // Comparing the two booleans checks both directions: the text must be there when expected
        // and must be absent otherwise.
        EXPECT_EQ(face.summaryHelp == connect, c.helpAsksToConnect);
        EXPECT_EQ(face.awayEnabled, c.awayEnabled);
        EXPECT_EQ(face.awayOn, c.awayOn);
        EXPECT_EQ(face.managedNoteShown, c.managedNote);
        EXPECT_EQ(face.awayHelp.startsWith(u"Connect Slack in Accounts"), !c.facts.slackConnected);
    }
}

TEST_F(GeneralPage, TheSimpleLookListsTheShortcutsWhileOnAndLetsAnAwaySwitchWithoutSlackOnlyGoOff) {
    // Chosen before open(), so the page has the simple look when it first reads the model.
    page.setLook(SettingsLook::simple);
    open();
    EXPECT_EQ(page.texts().value(QStringLiteral("rhythm")).toString(), QStringLiteral("Your day"));
    coreState(model).mutatePrefs([](Preferences& p) { p.globalShortcut = true; });
    const QVariantList shortcuts = page.shortcutList();
    // Asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(shortcuts.size(), 3);
    EXPECT_EQ(shortcuts[1].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Add something in a line"));
    EXPECT_EQ(shortcuts[1].toMap().value(QStringLiteral("keys")).toString(), QStringLiteral("Ctrl+Alt+N"));
    coreState(model).mutatePrefs([](Preferences& p) { p.globalShortcut = false; });
    EXPECT_TRUE(page.shortcutList().isEmpty());

    // A subject not waited on reads as a rule of what shows.
    coreState(model).mutatePrefs([](Preferences& p) { p.notWaitingOn = {QStringLiteral("Invoice")}; });
    ASSERT_EQ(page.notWaitingOn().size(), 1);
    // The simple look writes "Sent" before the subject and adds a rule beside it; the other look
    // shows the quoted subject alone.
    EXPECT_EQ(page.notWaitingOn()[0].toMap().value(QStringLiteral("shown")).toString(),
              QString::fromUtf8("Sent \u201cInvoice\u2026\u201d"));
    EXPECT_EQ(page.notWaitingOn()[0].toMap().value(QStringLiteral("rule")).toString(), QStringLiteral("Not a follow-up"));

    // Slack is not connected here: an away switch left on can go off, then stays off.
    coreState(model).mutatePrefs([](Preferences& p) { p.slackWhenAway = true; });
    EXPECT_TRUE(page.away().value(QStringLiteral("enabled")).toBool());
    // Turning it off also takes away the reason it was enabled, so the switch is now off and
    // locked.
    page.setSwitch(QStringLiteral("slackWhenAway"), false);
    EXPECT_FALSE(prefs().slackWhenAway);
    EXPECT_FALSE(page.away().value(QStringLiteral("enabled")).toBool());
    // The request is made directly, past the disabled control. The page itself has to refuse it,
    // not just the greyed switch.
    page.setSwitch(QStringLiteral("slackWhenAway"), true);
    EXPECT_FALSE(prefs().slackWhenAway);

    // A stored email summary with no Google account can still be turned off.
    coreState(model).mutatePrefs(
        [](Preferences& p) { p.morningSummaryChoice = MorningSummaryChannel::email; });
    // The stored email choice keeps its own entry after "Off", which makes it index 1.
    EXPECT_EQ(page.summary().value(QStringLiteral("index")).toInt(), 1);
    page.chooseSummary(0);
    EXPECT_EQ(prefs().morningSummaryChoice, MorningSummaryChannel::off);
    // With the choice gone the email entry goes too. "Off" is then the only option, and there is
    // nothing left to choose.
    EXPECT_FALSE(page.summary().value(QStringLiteral("enabled")).toBool());
}

TEST_F(GeneralPage, TheNoticeShowsWhileNotificationsAreOffAndOpensTheDesktopsSettings) {
    // The notice follows the permission; the button depends on what can be done about it. A denied
    // permission needs the desktop's settings program, so without one the notice stands alone. One
    // not asked for yet can still be asked for from here.
    const struct {
        const char* what;
        Notifier::Authorization status;
        bool controlCenter;
        bool notice;
        const char* button;
    } cases[] = {
        {"allowed", Notifier::Authorization::authorized, true, false, ""},
        {"denied", Notifier::Authorization::denied, true, true, "Open Notifications settings"},
        {"denied, no settings program", Notifier::Authorization::denied, false, true, ""},
        {"not asked yet", Notifier::Authorization::notDetermined, true, true, "Turn on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        status = c.status;
        controlCenter = c.controlCenter;
        // A new page for each case, since the check before the first read would mean nothing on a
        // page that had already read a state.
        GeneralSettingsView fresh;
        fresh.setNotificationsSettings({[this] { return controlCenter; }, [this] { ++opened; }});
        // Checked before setModel. Until the permission is known the page stays quiet, so a user
        // who allowed notifications does not see the notice flash by.
        EXPECT_FALSE(fresh.noticeShown()) << "nothing shows before the first read";
        fresh.setModel(model);
        settleGeneralReads();
        EXPECT_EQ(fresh.noticeShown(), c.notice);
        EXPECT_EQ(fresh.noticeButton(), QString::fromLatin1(c.button));
    }
    // Denied: the button opens the desktop's settings, and asks nothing.
    coreState(model).mutatePrefs([](Preferences& p) { p.notificationsDeclined = true; });
    status = Notifier::Authorization::denied;
    controlCenter = true;
    open();
    // Set to zero just before the click, so the count of one belongs to this button.
    opened = 0;
    page.turnOnNotifications();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(prefs().notificationsDeclined);
    // Allowed meanwhile: the notice goes once the state is read again.
    status = Notifier::Authorization::authorized;
    // The page does not notice by itself that the desktop's permission has changed. refresh()
    // starts a new read, whose answer arrives through the event loop.
    page.refresh();
    settleGeneralReads();
    EXPECT_FALSE(page.noticeShown());
}

TEST_F(GeneralPage, SwitchesWriteTheirKeysAndSampleDataGoesThroughDemoMode) {
    open();
    // The switch keys are not the preference names: "widget" writes widgetShowsDetails and
    // "moveHolds" writes moveHoldsOnItsOwn. A key renamed on one side only would fail here.
    page.setSwitch(QStringLiteral("widget"), false);
    EXPECT_FALSE(prefs().widgetShowsDetails);
    page.setSwitch(QStringLiteral("softSounds"), false);
    EXPECT_FALSE(prefs().softSounds);
    page.setSwitch(QStringLiteral("moveHolds"), true);
    EXPECT_TRUE(prefs().moveHoldsOnItsOwn);
    page.setSwitch(QStringLiteral("demo"), false);
    EXPECT_FALSE(prefs().demoMode);
    EXPECT_FALSE(page.demoMode());
    // The sounds row and the products trade places with the glass look.
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
    EXPECT_TRUE(page.soundsShown());
    EXPECT_FALSE(page.productsShown());
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    EXPECT_FALSE(page.soundsShown());
    EXPECT_TRUE(page.productsShown());
    // The glass look is still on at this point, so the simple window alone is enough to hide the
    // products.
    coreState(model).mutatePrefs([](Preferences& p) { p.simpleWindow = true; });
    EXPECT_FALSE(page.productsShown());
    EXPECT_FALSE(page.version().isEmpty());
}

// Outside the glass-sea look the computer's switches hold the where-you-are
// panel's, between the shortcuts and the ask, with its example while on.
TEST_F(GeneralPage, TheWhereYouAreSwitchShowsOutsideTheGlassSeaWithItsExampleWhileOn) {
    coreState(model).mutatePrefs([](Preferences& p) {
        p.glassSea = false;
        p.showWhereYouAre = false;
    });
    open();
    // Asks the page for its rows at each call, so the same lambda shows the state after each
    // change.
    const auto keys = [&] {
        QStringList out;
        for (const QVariant& row : page.computerSwitches())
            out << row.toMap().value(QStringLiteral("key")).toString();
        return out;
    };
    // Position 2 is where the switch stands outside the glass-sea look, as the order checked next
    // confirms. It is not valid once that look is on, which is why the last check goes by key.
    const auto row = [&] { return page.computerSwitches().at(2).toMap(); };
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("openAtLogin"), QStringLiteral("globalShortcut"),
                                   QStringLiteral("showWhereYouAre"), QStringLiteral("askAnywhere")}));
    EXPECT_EQ(row().value(QStringLiteral("title")).toString(),
              QStringLiteral("Show what needs you when you open Gmail, Mail, Slack, Linear, GitHub, Granola, Calendar "
                             "or a call"));
    // While the switch is off the row has no "button" entry at all, rather than one with an empty
    // text.
    EXPECT_FALSE(row().contains(QStringLiteral("button")));
    page.setSwitch(QStringLiteral("showWhereYouAre"), true);
    EXPECT_TRUE(prefs().showWhereYouAre);
    EXPECT_EQ(row().value(QStringLiteral("button")).toString(), QStringLiteral("Show an example"));
    // The preference was just turned on, so the row disappears because of the look and not because
    // of its own state.
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    EXPECT_FALSE(keys().contains(QStringLiteral("showWhereYouAre")));
}

// The simple look's computer block: the where-you-are switch, while it is
// on where the panel hangs with its example, the ask switch, and only after
// the voice typing rows the shortcuts switch.
TEST_F(GeneralPage, TheSimpleLooksComputerBlockKeepsItsOrder) {
    page.setLook(SettingsLook::simple);
    // The glass sea is on here, which hides the where-you-are switch in the other look. The simple
    // look has to show it all the same.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.glassSea = true;
        p.showWhereYouAre = false;
        p.whereYouAreFromNotch = false;
    });
    open();
    const auto keys = [](const QVariantList& rows) {
        QStringList out;
        for (const QVariant& row : rows)
            out << row.toMap().value(QStringLiteral("key")).toString();
        return out;
    };
    EXPECT_EQ(keys(page.computerSwitches()), (QStringList{QStringLiteral("openAtLogin"),
                                                          QStringLiteral("showWhereYouAre"),
                                                          QStringLiteral("askAnywhere")}));
    // The shortcuts switch has a list of its own because the voice typing rows are drawn between
    // the two; it must not appear in both.
    EXPECT_EQ(keys(page.computerSwitchesAfterVoice()), QStringList{QStringLiteral("globalShortcut")});
    // Turning the panel on adds the row for where it hangs, right below its own switch, and that
    // new row is the one that carries the example button.
    page.setSwitch(QStringLiteral("showWhereYouAre"), true);
    const QVariantList rows = page.computerSwitches();
    ASSERT_EQ(keys(rows), (QStringList{QStringLiteral("openAtLogin"), QStringLiteral("showWhereYouAre"),
                                       QStringLiteral("whereYouAreFromNotch"), QStringLiteral("askAnywhere")}));
    EXPECT_EQ(rows[2].toMap().value(QStringLiteral("button")).toString(), QStringLiteral("Show an example"));
    page.setSwitch(QStringLiteral("whereYouAreFromNotch"), true);
    EXPECT_TRUE(prefs().whereYouAreFromNotch);
}

// The voice typing rows stand in the computer's block after the ask switch,
// before the sounds row and the block's note.
TEST_F(GeneralPage, TheVoiceTypingRowsFollowTheAskSwitchInsideTheComputersBlock) {
    // Software rendering lets the window be drawn without a graphics card. Qt takes this setting
    // only before the first Quick window is made.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Each value brings a row the test looks for: without the glass sea the sounds row shows, and
    // with shortcuts on but the first one not registered the block has a note to place.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.glassSea = false;
        p.simpleWindow = false;
        p.globalShortcut = true;
    });
    listState(model).setShortcutRegistered(false);
    // The view, engine, component and window are declared in this order so that they are destroyed
    // in reverse, and the window is gone before the view it is bound to.
    SettingsView view(model);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Brenvix\nWindow {\n    id: root\n    width: 572; height: 1640\n"
                      "    property SettingsView view\n    GeneralSettings { view: root.view; width: root.width }\n}\n",
                      QUrl(QStringLiteral("file:///general.qml")));
    // The view is given as an initial property, so it is set before the bindings are first worked
    // out and none of them meets a null view.
    std::unique_ptr<QObject> made(
        component.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue(&view)}}));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settleGeneralReads();
    // Gives the height in the window of the first visible item that matches, or nothing if there
    // is none. Heights are taken in scene coordinates because the rows have different parents,
    // whose own coordinates cannot be compared.
    const auto topOf = [&](const std::function<bool(QQuickItem*)>& is) -> std::optional<double> {
        for (QObject* o : test::objectsOf(window))
            if (auto* item = qobject_cast<QQuickItem*>(o); item && item->isVisible() && is(item))
                return item->mapToScene(QPointF()).y();
        return std::nullopt;
    };
    const auto text = [](const char* wanted) {
        return [wanted](QQuickItem* item) { return item->property("text").toString() == QLatin1String(wanted); };
    };
    const std::optional<double> ask = topOf([](QQuickItem* item) {
        return item->property("title").toString().startsWith(QStringLiteral("Hold Ctrl+Alt+A"));
    });
    // Qt adds a generated ending to the class name of a type written in QML, so just the beginning
    // is compared.
    const std::optional<double> voice = topOf([](QQuickItem* item) {
        return QByteArray(item->metaObject()->className()).startsWith("DictationSettings");
    });
    const std::optional<double> sounds = topOf(text("Soft sounds"));
    // The note on the key that is taken (or on a desktop that gives none).
    const std::optional<double> note = topOf([](QQuickItem* item) {
        const QString shown = item->property("text").toString();
        return shown == QStringLiteral("Another app is already using Ctrl+Alt+Space.") ||
               shown == QStringLiteral("Shortcuts from any app aren't available on this desktop.");
    });
    // All four have to be found before they are compared, as reading an empty optional is
    // undefined.
    ASSERT_TRUE(ask && voice && sounds && note);
    EXPECT_LT(*ask, *voice);
    EXPECT_LT(*voice, *sounds);
    EXPECT_LT(*sounds, *note);
}

TEST(GnomeNotificationSwitch, ThePlaceIsTheDesktopEntryAsGnomeNamesIt) {
    // A plain lower-case id goes into the path unchanged. In the second one capitals become small
    // and both dots and underscores become hyphens, so org.Example.App_2 gives org-example-app-2.
    EXPECT_EQ(gnomeNotificationsPath(QStringLiteral("brenvix")),
              u"/org/gnome/desktop/notifications/application/brenvix/");
    EXPECT_EQ(gnomeNotificationsPath(QStringLiteral("org.Example.App_2")),
              u"/org/gnome/desktop/notifications/application/org-example-app-2/");
}

// Counts how often the main window is asked to come forward, in place of showing one. The function
// that shows it is shared by the whole program and the counter captures this fixture, so TearDown
// has to clear it before the fixture goes away.
struct ProductsSection : ::testing::Test, test::ModelWithDefaults {
    void SetUp() override {
        coreState(model).savingStopped = true;
        setMainWindowShower([this] { ++shown; });
    }
    void TearDown() override { setMainWindowShower({}); }
    // Counts the tracked uses of one name and ignores the rest, so other usage recorded along the
    // way does not upset the numbers.
    std::size_t viewed() const {
        return std::size_t(std::ranges::count_if(
            usageTracked(model), [](const TrackedUsage& u) { return u.name == u"product_viewed"; }));
    }
    int shown = 0;
};

TEST_F(ProductsSection, FiveHomesButTodayFollowTheModelAndOpenShowsThem) {
    YourProductsView section;
    section.setModel(model);
    // The checks below read row 2 by index, so the test stops here if the number of rows is wrong.
    ASSERT_EQ(section.rows().size(), 5);
    QStringList homes;
    for (const QVariant& row : section.rows()) {
        homes << row.toMap().value(QStringLiteral("home")).toString();
        EXPECT_EQ(row.toMap().value(QStringLiteral("state")).toString(), u"Off");
    }
    // The order is part of the check: "voice" is third, which is what the reads of row 2 rely on.
    EXPECT_EQ(homes, (QStringList{QStringLiteral("inbox"), QStringLiteral("meetings"), QStringLiteral("voice"),
                                  QStringLiteral("agents"), QStringLiteral("here")}));
    EXPECT_EQ(section.rows()[2].toMap().value(QStringLiteral("help")).toString(),
              u"Open Voice typing in Brenvix's window");

    coreState(model).mutatePrefs([](Preferences& p) { p.dictation = true; });
    // The change reaches the section's rows through the event loop, so the state is read after
    // pending events have run.
    settleGeneralReads();
    EXPECT_EQ(section.rows()[2].toMap().value(QStringLiteral("state")).toString(), u"On");

    // Opened first so that the section has something to close: a product's home can't be seen
    // while the people view is up.
    listState(model).setPeopleOpen(true);
    section.open(QStringLiteral("voice"));
    EXPECT_FALSE(listState(model).peopleOpen());
    EXPECT_EQ(listState(model).productHome(), ProductHome::voice);
    EXPECT_EQ(viewed(), 1u);
    EXPECT_EQ(shown, 1);
    // The home already showing: only the window comes forward.
    section.open(QStringLiteral("voice"));
    // Opening the home that already shows records no second view, so viewed stays at 1, while the
    // window is still brought forward and shown goes from 1 to 2.
    EXPECT_EQ(viewed(), 1u);
    EXPECT_EQ(shown, 2);
}

} // namespace
} // namespace brx::windows
