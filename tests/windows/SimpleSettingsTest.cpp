// The simple window's compact settings: its account lines, the pickers'
// options, the Agents switches, the ways on to the settings window, the
// login item, the export and the save while it is shown.
#include "windows/SimpleSettings.h"

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SettingsSave.h"
#include "model/SourcesState.h"
#include "model/records/SlackIdentity.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"
#include "tests/windows/ModelWithDefaults.h"
#include "windows/DataSharingSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::windows {
namespace {

QString q(const char* text) { return QString::fromUtf8(text); }

// Each line becomes one string such as "Slack|Messages|dusk", so a single comparison checks names,
// services, states and order together.
QStringList described(const std::vector<AccountLine>& lines) {
    QStringList out;
    for (const AccountLine& line : lines)
        out << line.name + u'|' + line.service + (line.ok ? q("|ok") : q("|dusk"));
    return out;
}

TEST(SimpleAccountLines, OneLineASourceInOrderWithOnlyTheFailingOneDusk) {
    test::ModelWithDefaults w;
    AppModel& m = w.model;
    EXPECT_TRUE(simpleAccountLines(m).empty()) << "with nothing connected only Add account shows";

    // This account has no email to name its line with, so it gets none: the three Google accounts
    // give two Gmail lines, and bo is at index 1.
    GoogleAccount unknown = test::googleAccount(q("x@x.com"));
    unknown.email.reset();
    sourcesState(m).setGoogleAccounts(
        {test::googleAccount(q("ann@x.com")), unknown, test::googleAccount(q("bo@x.com"))});
    sourcesState(m).mutateSecrets([](TextMap<QString>& s) {
        s[QString(Keychain::slackUserToken)] = q("xoxp-1");
        s[QString(Keychain::githubToken)] = q("ghp_1");
        s[QString(Keychain::linearApiKey)] = q("lin_1");
    });
    dayState(m).setGranolaConnected(true);
    // The problem names Slack as its source, so only the Slack line turns dusk while the others
    // stay ok.
    recordProblem(m, q("Slack stopped answering."), ErrorSource{ErrorSource::Kind::slack, {}});
    EXPECT_EQ(described(simpleAccountLines(m)),
              (QStringList{q("ann@x.com|Gmail|ok"), q("bo@x.com|Gmail|ok"), q("Slack|Messages|dusk"),
                           q("GitHub|Code|ok"), q("Linear|Issues|ok"), q("Granola|Meetings|ok")}));

    // The meeting notes under a Google address: two lines of one name, told
    // apart by their source.
    dayState(m).setGranolaEmail(q("ann@x.com"));
    // A Google problem carries the address it belongs to. It marks bo's line and leaves ann's ok,
    // though both are Gmail accounts.
    recordProblem(m, q("Gmail stopped answering."), ErrorSource::google(q("bo@x.com")));
    const std::vector<AccountLine> lines = simpleAccountLines(m);
    EXPECT_EQ(described(lines).last(), q("ann@x.com|Meetings|ok"));
    EXPECT_FALSE(lines[1].ok);
    EXPECT_NE(lines.front().source, lines.back().source);
}

class SimpleSettingsPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The panel gets one function that reads the login item and one that changes it. A refused
        // change returns its error before loginOn is touched, so the next read still gives the old
        // state.
        panel.setLoginItem({[this] { return loginOn; },
                            [this](bool on) -> std::expected<void, QString> {
                                if (loginRefused)
                                    return std::unexpected(q("read-only folder"));
                                loginOn = on;
                                return {};
                            }});
        panel.openSettingsWindow = [this] { ++settingsOpened; };
        // saved() looks only at whether the settings file exists, so a file left from building the
        // model has to go before a test starts, or it would pass for a save.
        QFile::remove(w.defaults.filePath());
    }
    // The labels keep the order of the options, so a position in this list is the index that the
    // choose functions take.
    static QStringList labels(const QVariantList& options) {
        QStringList out;
        for (const QVariant& o : options)
            out << o.toMap().value(q("label")).toString();
        return out;
    }
    bool saved() const { return QFile::exists(w.defaults.filePath()); }

    // The order matters: m refers into w, and panel is built on m. Members are destroyed in
    // reverse, so the panel goes while its model still exists.
    test::ModelWithDefaults w;
    AppModel& m = w.model;
    SimpleSettingsPanel panel{m};
    bool loginOn = false;
    bool loginRefused = false;
    int settingsOpened = 0;
};

// A source that runs into trouble while the panel shows turns its line to
// "Needs attention" at once, and Granola connected then gets its line.
TEST_F(SimpleSettingsPanelTest, TheAccountLinesFollowTroubleWhileShown) {
    sourcesState(m).mutateSecrets([](TextMap<QString>& s) { s[QString(Keychain::slackUserToken)] = q("xoxp-1"); });
    panel.setShown(true);
    // The lines are fetched anew on each call, so the same helper shows the state before and after
    // the trouble.
    const auto states = [&] {
        QStringList out;
        for (const QVariant& line : panel.accountLines())
            out << line.toMap().value(q("name")).toString() + u'|' + line.toMap().value(q("state")).toString();
        return out;
    };
    ASSERT_EQ(states(), QStringList{q("Slack|Working")});
    QSignalSpy changed(&panel, &SimpleSettingsPanel::changed);
    recordProblem(m, q("Slack stopped answering."), ErrorSource{ErrorSource::Kind::slack, {}});
    dayState(m).setGranolaConnected(true);
    QCoreApplication::processEvents();
    // Two changes were made, and the panel may announce them together or one by one, so the test
    // asks for at least one signal rather than an exact number.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(states(), (QStringList{q("Slack|Needs attention"), q("Granola|Working")}));
}

TEST_F(SimpleSettingsPanelTest, MorningSummaryOffersOnlyWhatIsConnectedOrStored) {
    EXPECT_EQ(labels(panel.summaryOptions()), QStringList{q("Off")});
    EXPECT_EQ(panel.summaryIndex(), 0);

    sourcesState(m).setGoogleAccounts({test::googleAccount(q("ann@x.com"))});
    EXPECT_EQ(labels(panel.summaryOptions()), (QStringList{q("Off"), q("Email")}));
    // Index 1 means Email only because the options are now Off and Email. The index counts the
    // options on offer, so the same number stands for Slack further down.
    panel.chooseSummary(1);
    EXPECT_EQ(coreState(m).prefs().morningSummary(), MorningSummaryChannel::email);

    // Stored as Slack with Slack gone: the picker keeps the option it shows.
    coreState(m).mutatePrefs([](Preferences& p) { p.morningSummaryChoice = MorningSummaryChannel::slack; });
    sourcesState(m).setGoogleAccounts({});
    EXPECT_EQ(labels(panel.summaryOptions()), (QStringList{q("Off"), q("Slack")}));
    EXPECT_EQ(panel.summaryIndex(), 1);
    sourcesState(m).mutateSecrets(
        [](TextMap<QString>& s) { s[QString(Keychain::slackUserToken)] = q("xoxp-1"); });
    sourcesState(m).slackIdentity = SlackIdentity{q("U1"), q("T1"), q("https://x.slack.com")};
    // Slack is now offered because it is connected and no longer because it is stored: with the
    // choice cleared the option stays, and the index returns to 0, Off.
    coreState(m).mutatePrefs([](Preferences& p) { p.morningSummaryChoice.reset(); });
    EXPECT_EQ(labels(panel.summaryOptions()), (QStringList{q("Off"), q("Slack")}));
    EXPECT_EQ(panel.summaryIndex(), 0);
}

TEST_F(SimpleSettingsPanelTest, WorkDaysOutsideAWeekShowMondayToFridayWithoutWriting) {
    // An empty set and the days 0 and 8 both hold nothing from 1 to 7, so the panel shows 2 to 6,
    // Monday to Friday. The stored value is compared afterwards because reading must not replace
    // it.
    for (const DayNumbers& stored : {DayNumbers{}, DayNumbers{0, 8}}) {
        coreState(m).mutatePrefs([&](Preferences& p) { p.workDays = stored; });
        EXPECT_EQ(panel.workDays(), (QVariantList{2, 3, 4, 5, 6}));
        EXPECT_EQ(coreState(m).prefs().workDays, stored);
    }
    // Days passed as 7, 1, 4 are stored as 1, 4, 7, so the order in which they were chosen is not
    // kept.
    panel.setWorkDays({7, 1, 4});
    EXPECT_EQ(coreState(m).prefs().workDays, (DayNumbers{1, 4, 7}));
}

TEST_F(SimpleSettingsPanelTest, StartWorkInAndTheManagedSwitches) {
    const QStringList options = labels(panel.agentOptions());
    ASSERT_EQ(options.size(), 6);
    EXPECT_EQ(options.front(), q("Automatic · Copy prompt")) << "no agent can be started here";
    EXPECT_EQ(options.back(), q("Copy the prompt"));
    // Index 2 stores the name "codex". Index 0, the automatic choice, is stored as no value at
    // all, so choosing it clears the setting instead of writing a name.
    panel.chooseAgent(2);
    EXPECT_EQ(coreState(m).prefs().codingAgent, std::optional<QString>(q("codex")));
    EXPECT_EQ(panel.agentIndex(), 2);
    panel.chooseAgent(0);
    EXPECT_FALSE(coreState(m).prefs().codingAgent);

    // A value means that the organisation has set this key, and no value leaves it to the user.
    // Here only the reading list is set, to false, so its row is disabled while row 2 stays
    // enabled.
    listState(m).managed = [](const QString& key) -> std::optional<bool> {
        return key == u"AgentsReadList" ? std::optional<bool>(false) : std::nullopt;
    };
    // The stored preference is the opposite of the managed value. If setSwitch wrote through for a
    // managed key, it would turn to false and the check below would see it.
    coreState(m).mutatePrefs([](Preferences& p) { p.agentsReadList = true; });
    const auto row = [&](int i) { return panel.agentSwitches()[i].toMap(); };
    EXPECT_FALSE(row(1).value(q("enabled")).toBool());
    EXPECT_TRUE(row(2).value(q("enabled")).toBool());
    panel.setSwitch(q("agentsReadList"), false);
    panel.setSwitch(q("contextSearch"), !coreState(m).prefs().contextSearch);
    EXPECT_TRUE(coreState(m).prefs().agentsReadList) << "a managed switch stays as the organisation set it";

    // One switch stands for all agents: off leaves none that notifies, and on empties the list of
    // quiet agents, so agents silenced one by one before are heard again too.
    panel.setSwitch(q("agentsNotify"), false);
    EXPECT_FALSE(row(0).value(q("on")).toBool());
    EXPECT_FALSE(coreState(m).prefs().anyAgentNotifies(false));
    panel.setSwitch(q("agentsNotify"), true);
    EXPECT_TRUE(coreState(m).prefs().quietAgents.empty());
}

TEST_F(SimpleSettingsPanelTest, PrivacyOpensTheSharingSheetOnceAndShowingAgainStartsWithout) {
    panel.setShown(true);
    panel.openPrivacy();
    DataSharingSheet* sheet = panel.sharingSheet();
    ASSERT_NE(sheet, nullptr);
    panel.openPrivacy();
    EXPECT_EQ(panel.sharingSheet(), sheet) << "a second press opens no second sheet";
    // The signal is sent by hand, as if the sheet had been closed. The panel lets go of the sheet
    // in answer, so the local pointer is not used after this.
    emit sheet->closed();
    EXPECT_EQ(panel.sharingSheet(), nullptr);
    panel.openPrivacy();
    // Hiding the panel with the sheet still open must not leave it waiting: the next showing
    // starts with no sheet.
    panel.setShown(false);
    panel.setShown(true);
    EXPECT_EQ(panel.sharingSheet(), nullptr);
}

TEST_F(SimpleSettingsPanelTest, AddAccountAndAllSettingsOpenTheWindowAtTheirTab) {
    // The tab starts at a third value, so both checks below see a real change. The tab is set in
    // the list state and the window is opened through the callback, which is why the callback's
    // calls are counted separately.
    listState(m).setSettingsTab(q("agents"));
    panel.openSettings(q("accounts"));
    EXPECT_EQ(listState(m).settingsTab(), q("accounts"));
    panel.openSettings(q("general"));
    EXPECT_EQ(listState(m).settingsTab(), q("general"));
    EXPECT_EQ(settingsOpened, 2);
}

TEST_F(SimpleSettingsPanelTest, TheLoginSwitchShowsWhatTheDesktopHasAndOneProblemAtATime) {
    panel.setShown(true);
    panel.setOpenAtLogin(true);
    EXPECT_TRUE(panel.openAtLogin());
    EXPECT_EQ(panel.problem(), QString());

    loginRefused = true;
    panel.setOpenAtLogin(false);
    // The panel shows what the login item reports, not what was asked for. The refused change left
    // loginOn true, so the switch goes back to on.
    EXPECT_TRUE(panel.openAtLogin()) << "the switch springs back";
    EXPECT_EQ(panel.problem(),
              q("Brenvix couldn't add itself to your login items. Try the switch in Settings → General."));

    // A cancelled export leaves the message; a failed one replaces it.
    panel.askSavePath = [](const QString&, std::function<void(const QString&)> chosen) { chosen(QString()); };
    panel.exportData();
    EXPECT_TRUE(panel.problem().startsWith(q("Brenvix couldn't add itself")));
    // A folder already stands at the chosen path, so no file can be written there and the export
    // has to fail.
    const QString folder = w.dir.filePath(q("a folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    panel.askSavePath = [&](const QString& proposed, std::function<void(const QString&)> chosen) {
        EXPECT_TRUE(proposed.startsWith(q("Brenvix data "))) << proposed.toStdString();
        chosen(folder);
    };
    panel.exportData();
    // The failure may arrive after exportData() has returned, so the wait keeps the event loop
    // running until the new message replaces the old one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.problem().startsWith(q("Couldn't save it: ")); }))
        << panel.problem().toStdString();

    // Shown again: it starts afresh.
    panel.setShown(false);
    panel.setShown(true);
    EXPECT_EQ(panel.problem(), QString());
}

TEST_F(SimpleSettingsPanelTest, ChangesWhileShownAreSavedAndShowingSavesNothing) {
    // The setting is off before the panel is shown, so switching it on later is a real change that
    // has to be saved.
    coreState(m).mutatePrefs([](Preferences& p) { p.softSounds = false; });
    panel.setShown(true);
    w.world.clock.advance(1);
    EXPECT_FALSE(saved()) << "showing the panel saved the settings";

    panel.setSwitch(q("softSounds"), true);
    // The test clock is moved on by the save delay, so the write takes place without any real
    // waiting. Loading the settings from the file again then proves that the new value was written
    // and is not just in memory.
    w.world.clock.advance(kSettingsSaveDelay);
    ASSERT_TRUE(saved());
    EXPECT_TRUE(Preferences::load(w.defaults).softSounds);
}

} // namespace
} // namespace brx::windows
