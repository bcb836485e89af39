// The auto-start section of a fix tracker: what a fresh tracker shows, the
// changes that leave something missing and so switch auto start off, the
// daily cap's bounds, the Cursor key that never sits in a property, and the
// rows of a Linear team.

#include "windows/AutoStartSettingsModel.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/CodingAgent.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"
#include "foundation/TaskHandle.h"
#include "platform/SecretStore.h"

#include "tests/support/ServedModel.h"
#include "tests/service/StoredSession.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {
namespace auto_start_settings {

// Each test changes AutoStartSettingsModel, then compares what the view reports with what
// trackers::fixAutoStart reads back from the preferences. Most go through Section, which ties a
// view to a model of its own and one tracker, so nothing carries over between tests. The keyring
// test builds its model over PromptedKeyring instead, to decide itself when the key read ends.
// Choices the view didn't make are written straight into the preferences under autoStartKey, and
// the view must pick them up without being given its tracker again.
const FixTracker kRepo{FiledIssue::Tracker::github, QStringLiteral("acme/app"), QStringLiteral("acme/app")};
// A second repository, stored as on, that shows a change made for kRepo stays with kRepo.
const FixTracker kOther{FiledIssue::Tracker::github, QStringLiteral("acme/web"), QStringLiteral("acme/web")};
// The id and the name differ here, unlike the repositories: preferences are keyed by team-1, while
// the texts say Platform.
const FixTracker kTeam{FiledIssue::Tracker::linear, QStringLiteral("team-1"), QStringLiteral("Platform")};

// The base holds the model and is built before view and destroyed after it, so the plain pointer
// given to setModel stays valid for the view's whole life.
struct Section : test::ServedModelWithSecrets {
    windows::AutoStartSettingsModel view;
    explicit Section(const FixTracker& tracker = kRepo) {
        view.setModel(model.get());
        view.setTracker(tracker);
    }
    // Reads the preferences, not the view, so a change that is only shown and not kept fails the
    // test.
    FixAutoStart stored(const FixTracker& t = kRepo) const { return trackers::fixAutoStart(*model, t.tracker, t.id); }
    // A key that texts() doesn't hold also reads as an empty string, so an expected "" can't tell
    // an empty text from a misspelt key.
    QString text(const char* key) const { return view.texts().value(QString::fromLatin1(key)).toString(); }
    // Auto start on with Cursor and a stored key.
    void onWithCursor() {
        // The key and the agent come before setOn, because the view refuses to switch on while
        // either is missing.
        ASSERT_TRUE(view.saveCursorKey(QStringLiteral("  cur-key \n")));
        // The number is a place in agentRows: 0 is the prompt, 1 is Claude Code and 2 is Cursor.
        view.chooseAgent(2);
        view.setOn(true);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(view.isOn());
    }
};

TEST(AutoStartSettingsModel, AFreshRepositoryIsOffAtFiveADayAndSaysWhatItNeeds) {
    Section s;
    EXPECT_FALSE(s.view.isOn());
    EXPECT_EQ(s.view.dailyCap(), 5);
    EXPECT_EQ(s.text("capLabel"), "Up to 5 a day");
    EXPECT_EQ(s.view.agentRows(),
              (QStringList{"Choose an agent", "Claude Code (GitHub Action)", "Cursor (Cloud Agents)"}));
    EXPECT_EQ(s.view.agentCurrent(), 0);
    EXPECT_EQ(s.view.blocking(), "Choose the agent that fixes them.");
    EXPECT_FALSE(s.view.toggleEnabled());
    // The switch is refused in the model too, not just greyed out by toggleEnabled.
    s.view.setOn(true);
    EXPECT_FALSE(s.view.isOn());
    EXPECT_EQ(s.view.setupKind(), "");
}

TEST(AutoStartSettingsModel, TheCapStaysBetweenOneAndTwenty) {
    Section s;
    // Both bounds are inclusive: 1 and 20 are kept, while 0 becomes 1 and 21 becomes 20. The
    // stored cap is checked as well, so the bound holds for what is saved, not only for what is
    // shown.
    for (const auto& [asked, kept] : {std::pair{0, 1}, {1, 1}, {7, 7}, {20, 20}, {21, 20}}) {
        s.view.setDailyCap(asked);
        EXPECT_EQ(s.view.dailyCap(), kept) << asked;
        EXPECT_EQ(s.stored().dailyCap, kept);
    }
}

TEST(AutoStartSettingsModel, AChangeThatLeavesSomethingMissingSwitchesAutoStartOff) {
    const struct {
        const char* name;
        std::function<void(windows::AutoStartSettingsModel&)> change;
        bool on;
        // Empty when nothing is missing. The last row is off by choice, so it is off with no text,
        // unlike the two rows above it.
        const char* blocking;
    } rows[] = {
        {"the cap", [](auto& v) { v.setDailyCap(9); }, true, ""},
        {"no agent", [](auto& v) { v.chooseAgent(0); }, false, "Choose the agent that fixes them."},
        {"the key removed", [](auto& v) { v.removeCursorKey(); }, false, "Paste a Cursor API key first."},
        {"switched off", [](auto& v) { v.setOn(false); }, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row needs a new section, since most of the changes leave auto start off.
        Section s;
        FixAutoStart other;
        other.isOn = true;
        other.agent = CodingAgent::cursor;
        coreState(*s.model).mutatePrefs([&](Preferences& p) {
            p.fixAutoStart[trackers::autoStartKey(kOther.tracker, kOther.id)] = other;
        });
        s.onWithCursor();
        row.change(s.view);
        EXPECT_EQ(s.view.isOn(), row.on);
        EXPECT_EQ(s.stored().isOn, row.on);
        EXPECT_EQ(s.view.blocking(), QString::fromUtf8(row.blocking));
        // The whole entry is compared, so the neighbour must stay on and unchanged in every row,
        // the one that removes the Cursor key included.
        EXPECT_EQ(s.stored(kOther), other);
    }
}

TEST(AutoStartSettingsModel, TheCursorKeyIsSavedTrimmedAndHeldInNoProperty) {
    Section s;
    s.view.chooseAgent(2);
    EXPECT_EQ(s.view.setupKind(), "cursor");
    EXPECT_EQ(s.text("keyHint"), "Not set");
    // Trimming leaves nothing of this text, so the save is refused and no key counts as stored.
    EXPECT_FALSE(s.view.saveCursorKey(QStringLiteral(" \n\t")));
    EXPECT_FALSE(s.view.keyStored());
    EXPECT_TRUE(s.view.saveCursorKey(QStringLiteral("  cur-secret-1 \n")));
    EXPECT_EQ(secret(*s.model, QString(Keychain::cursorApiKey)), "cur-secret-1");
    EXPECT_TRUE(s.view.keyStored());
    EXPECT_EQ(s.text("keyHint"), "Saved");
    const QMetaObject* meta = s.view.metaObject();
    // Starts at 0 and not at propertyOffset(), so inherited properties are read too.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QVariant value = meta->property(i).read(&s.view);
        // A map is flattened to its keys and values; other values are read both as a list and as a
        // string, since one of the two may come out empty for a given type.
        const QString shown = value.typeId() == QMetaType::QVariantMap
                                  ? QStringList(value.toMap().keys()).join(u' ') + u' ' +
                                        [&] {
                                            QStringList all;
                                            for (const QVariant& v : value.toMap())
                                                all << v.toString();
                                            return all.join(u' ');
                                        }()
                                  : value.toStringList().join(u' ') + value.toString();
        // Looks for the start of the key only, so a property that showed it cut short, such as
        // "cur-secret…", would fail too.
        EXPECT_FALSE(shown.contains(QStringLiteral("cur-secret"))) << meta->property(i).name();
    }
}

// Where the Cursor key is kept follows whether sign-ins are kept in the
// account.
TEST(AutoStartSettingsModel, TheCursorStepsSayWhereTheKeyIsKept) {
    Section s;
    s.view.chooseAgent(2);
    // A lambda, so the steps are read afresh after the account is set up. value(1) is the second
    // step, or an empty string if there is none, which fails the check without a crash.
    const auto second = [&] { return s.view.setupSteps().value(1); };
    EXPECT_TRUE(second().endsWith(QStringLiteral("paste it here. It stays in the keyring on this computer.")));
    s.agree(true);
    coreState(*s.model).mutatePrefs([](Preferences& p) {
        p.dataSharingVersion = 3;
        p.demoMode = false;
    });
    test::storeServiceSession(s);
    EXPECT_TRUE(second().endsWith(QStringLiteral(
        "paste it here. It's kept in the keyring on this computer, and encrypted in your Brenvix account so Brenvix "
        "can start Cursor when this computer is closed.")))
        << second().toStdString();
}

// A keyring held by its unlock prompt: plain reads (the main thread's
// waits) are counted; reads on its worker wait until the test answers them.
struct PromptedKeyring final : SecretStore {
    // Refuses at once, so a wait on the main thread shows up as a count and not as a hung test.
    SecretRead read(const QString&) override { return ++waited, SecretRead::unavailable(QStringLiteral("locked")); }
    bool write(const QString&, QByteArrayView, QString* = nullptr) override { return false; }
    bool remove(const QString&, QString* = nullptr) override { return false; }
    bool removeAll(QString* = nullptr) override { return false; }
    QCoro::Task<SecretRead> readLater(QString account) override {
        // Noted before the wait, so the test can see the request while it is still open.
        asked.push_back(account);
        co_await answered.finished();
        co_return answer;
    }
    QCoro::Task<SecretChange> writeLater(QString, QByteArray) override { co_return SecretChange{}; }
    void answerWith(SecretRead read) {
        // The answer must be in place before markFinished, as readLater returns it once it
        // resumes. The events are then run so that the view has the result when this returns.
        answer = std::move(read);
        answered.markFinished();
        QCoreApplication::processEvents();
    }
    int waited = 0;
    TextList asked;
    TaskHandle answered;
    SecretRead answer;
};

// The section asks the keyring's worker for a Cursor key stored before this
// run; its switch and its stores never wait for the keyring. Until the key
// is known the section says what it says when the keyring refuses.
TEST(AutoStartSettingsModel, TheStoredCursorKeyIsReadOnTheKeyringsWorker) {
    for (const bool found : {true, false}) {
        SCOPED_TRACE(found ? "the keyring gives the key" : "the keyring refuses");
        PromptedKeyring keyring;
        test::ServedModel w(&keyring);
        FixAutoStart stored;
        stored.agent = CodingAgent::cursor;
        coreState(*w.model).mutatePrefs(
            [&](Preferences& p) { p.fixAutoStart[trackers::autoStartKey(kRepo.tracker, kRepo.id)] = stored; });
        // Taken after the model is built and before the view exists, so reads made by the model's
        // own start aren't counted against the section.
        const int atStart = keyring.waited;
        windows::AutoStartSettingsModel view;
        view.setModel(w.model.get());
        view.setTracker(kRepo);
        // Binding the view makes exactly one request, for the Cursor key alone.
        EXPECT_EQ(keyring.asked, TextList{QString(Keychain::cursorApiKey)});
        EXPECT_EQ(view.blocking(), "Paste a Cursor API key first.");
        EXPECT_FALSE(view.keyStored());
        view.setOn(true);
        view.setDailyCap(7);
        EXPECT_FALSE(trackers::fixAutoStart(*w.model, kRepo.tracker, kRepo.id).isOn);
        EXPECT_EQ(keyring.waited, atStart) << "nothing waited for the keyring on the main thread";

        // The found key comes with spaces and a line break around it and must still count as
        // stored.
        keyring.answerWith(found ? SecretRead::found(" ck \n") : SecretRead::unavailable(QStringLiteral("dismissed")));
        EXPECT_EQ(view.keyStored(), found);
        EXPECT_EQ(view.blocking(), found ? QString() : QStringLiteral("Paste a Cursor API key first."));
        // Asked again because the first setOn came before the key was known and left auto start
        // off.
        view.setOn(true);
        EXPECT_EQ(view.isOn(), found);
        EXPECT_EQ(keyring.waited, atStart);
    }
}

TEST(AutoStartSettingsModel, ALinearTeamKeepsItsStoredChoicesVisible) {
    Section s(kTeam);
    FixAutoStart stored;
    stored.delegate = LinearAgentUser{QStringLiteral("u-9"), QStringLiteral("Codex Bot")};
    stored.repo = QStringLiteral("acme/old");
    coreState(*s.model).mutatePrefs(
        [&](Preferences& p) { p.fixAutoStart[trackers::autoStartKey(kTeam.tracker, kTeam.id)] = stored; });
    // Neither this list nor the repositories below hold the stored choice, so the rows can only
    // get it from the preferences.
    agentsState(*s.model).setLinearAgents(
        std::vector<LinearAgentUser>{{QStringLiteral("u-1"), QStringLiteral("Cursor")}});
    agentsState(*s.model).setFixRepositories(TextList{QStringLiteral("acme/app")});
    // The prompt comes first, then the stored choice missing from the list, then the list. Codex
    // Bot is therefore row 1 and Cursor row 2, which is what chooseAgent(2) picks below.
    EXPECT_EQ(s.view.agentRows(), (QStringList{"Choose an agent in Linear", "Codex Bot", "Cursor"}));
    EXPECT_EQ(s.view.agentCurrent(), 1);
    EXPECT_EQ(s.view.repoRows(), (QStringList{"Choose a repository", "acme/old", "acme/app"}));
    EXPECT_EQ(s.view.repoCurrent(), 1);
    // The rule shows for "Codex Bot" here and for "codex" in the next test, so neither the exact
    // name nor its case matters.
    EXPECT_EQ(s.text("codexLine"), "Codex leaves a task in Linear when it's done: you open the pull request from Codex.");
    EXPECT_EQ(s.view.setupKind(), "linear");
    EXPECT_EQ(s.view.setupSteps().size(), 2);
    EXPECT_TRUE(s.view.setupSteps().front().startsWith(QStringLiteral("1. Install the agent")));
    s.view.chooseAgent(2);
    EXPECT_EQ(s.stored(kTeam).delegate, (LinearAgentUser{QStringLiteral("u-1"), QStringLiteral("Cursor")}));
    // Row 0 is the prompt, so choosing it clears the stored repository.
    s.view.chooseRepo(0);
    EXPECT_FALSE(s.stored(kTeam).repo);
}

TEST(AutoStartSettingsModel, TheSimpleLookSaysItAllUnderTheToggleAndTheCodexRuleInThePickersHelp) {
    Section s(kTeam);
    s.view.setSimpleLook(true);
    EXPECT_EQ(s.text("toggleHelp"), "Hand each fix filed in Platform to the agent below as it's filed");
    EXPECT_EQ(s.text("caption"),
              "A fix from someone you've written with, or put first, is filed and handed to the agent, which pushes a "
              "branch or opens a pull request. You review it; Brenvix never merges, deploys or writes to the "
              "customer. Every start is in History. Stop on the card closes its issue and cancels its run where "
              "Brenvix can, and says what's left to stop yourself.");
    EXPECT_EQ(s.text("agentHelp"), "The agent in Linear each filed fix is delegated to");
    FixAutoStart stored;
    stored.delegate = LinearAgentUser{QStringLiteral("u-9"), QStringLiteral("codex")};
    coreState(*s.model).mutatePrefs(
        [&](Preferences& p) { p.fixAutoStart[trackers::autoStartKey(kTeam.tracker, kTeam.id)] = stored; });
    EXPECT_EQ(s.text("agentHelp"), "Codex leaves a task in Linear when it's done: you open the pull request from Codex.");
    // Empty while the picker's help carries the rule, so that it isn't said twice.
    EXPECT_EQ(s.text("codexLine"), "");
    // The full look keeps the rule in a line of its own.
    s.view.setSimpleLook(false);
    EXPECT_EQ(s.text("agentHelp"), "");
    EXPECT_EQ(s.text("caption"), "You review each pull request; Brenvix never merges, deploys or writes to the customer.");
}

} // namespace auto_start_settings
} // namespace
} // namespace brx
