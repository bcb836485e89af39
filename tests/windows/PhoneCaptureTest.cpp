// The "Your phone" section and the key sheet: the section's rows, switch and
// picker for each set of facts; the sheet's answers against the fake
// service, one key request app-wide however often the sheet is reopened, and
// the copy rows with the secret hint.

#include "foundation/APIError.h"
#include "foundation/Url.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "model/records/SlackIdentity.h"
#include "windows/PhoneCaptureSection.h"
#include "windows/PhoneCaptureSheet.h"

#include "capture/PhoneCaptures.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "platform/Clipboard.h"
#include "state/Preferences.h"

#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using Kind = ConnectionState::Kind;
using Channel = MorningSummaryChannel;

// The tests register both POST (make a key) and DELETE (drop it) on this path and count requests
// by path alone, so a count of 1 means one request of either kind.
const QString kKeyPath = QStringLiteral("/brenvix/api/capture/key");

// Keeps the picker's own order, so a row's expected titles and its expected index can be read
// against each other.
std::vector<QString> optionTitles(const PhoneSectionFace& face) {
    std::vector<QString> titles;
    for (const SummaryOption& o : face.summaryOptions)
        titles.push_back(o.title);
    return titles;
}

// Works on the pure step from facts to face: no model, server or event loop takes part, so each
// row's outcome depends on its PhoneFacts alone.
TEST(PhoneCaptureSection, TheSiriRowFollowsTheSwitchTheSessionAndDemoMode) {
    struct Row {
        const char* name;
        PhoneFacts facts;
        Kind kind;
        QString detail;
        bool setUp;
    };
    PhoneFacts on;
    on.captureOn = true;
    PhoneFacts signedIn;
    signedIn.session = true;
    // Copied from the signed-in facts, so the demo flag is the one difference: it must win over a
    // session and give the same line as being signed out.
    PhoneFacts demo = signedIn;
    demo.demo = true;
    PhoneFacts dropping = signedIn;
    dropping.dropPending = true;
    const Row rows[] = {
        // Signed out since it was switched on: still on, "Show steps…" opens.
        {"on", on, Kind::working, "On \u00b7 say \u201cHey Siri, Brenvix\u201d", false},
        {"signed in", signedIn, Kind::off, "\u201cHey Siri, Brenvix, dentist tomorrow at 3\u201d", true},
        {"signed out", PhoneFacts{}, Kind::off, "Needs Brenvix AI: sign in above", false},
        {"demo with a session", demo, Kind::off, "Needs Brenvix AI: sign in above", false},
        {"old key not dropped yet", dropping, Kind::off, "The old key works until Brenvix reaches the server.", true},
    };
    for (const Row& row : rows) {
        const PhoneSectionFace face = phoneSectionFace(row.facts);
        // Stops the test before the indexing below. The order is fixed: rows[0] is Siri, rows[1]
        // Slack and rows[2] Gmail.
        ASSERT_EQ(face.rows.size(), 3u);
        EXPECT_EQ(face.rows[0].state.kind, row.kind) << row.name;
        EXPECT_EQ(face.rows[0].state.detail, row.detail) << row.name;
        EXPECT_EQ(face.rows[0].state.fullDetail, row.detail) << row.name;
        EXPECT_EQ(face.setUpEnabled, row.setUp) << row.name;
    }
}

TEST(PhoneCaptureSection, TheSimpleLookSaysTheKeyIsBeingTurnedOffAndLeavesTheDaySettingsToGeneral) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    // The address carries a path on purpose: the simple look's line below names the host alone,
    // brenvix.example, without "/base".
    sourcesState(model).brenvixServer =
        BrenvixServiceAddress{Url(QStringLiteral("https://brenvix.example/base"))};
    PhoneCaptureSection section;
    section.setModel(model);
    EXPECT_TRUE(section.daySettingsShown());
    // The pending drop is kept with the model and not in the section, so the section is told to
    // read it again by refresh(). Without that call the next check could see the face made before
    // the change.
    capture::PhoneKeyState::of(model).setDropPending(true);
    section.refresh();
    EXPECT_EQ(section.face().rows[0].state.detail, QStringLiteral("The old key works until Brenvix reaches the server."));

    // Changing the look is enough to rebuild the face; no refresh() is needed. The facts stay the
    // same, and only the wording and the day settings differ.
    section.setLook(SettingsLook::simple);
    EXPECT_FALSE(section.daySettingsShown());
    EXPECT_EQ(section.face().rows[0].state.kind, Kind::off);
    EXPECT_EQ(section.face().rows[0].state.detail,
              QStringLiteral("Turning off\u2026 Brenvix will stop the key when it can reach brenvix.example"));
    // Once the service took the delete, the row offers setting up again.
    capture::PhoneKeyState::of(model).setDropPending(false);
    section.refresh();
    // No session was stored for this model, so with the drop settled the row falls back to the
    // signed-out line.
    EXPECT_EQ(section.face().rows[0].state.detail, QStringLiteral("Needs Brenvix AI: sign in above"));
    // Its sheet names the simple look's colleague in the example.
    section.openSheet();
    ASSERT_TRUE(section.sheet());
    EXPECT_TRUE(section.sheet()->intro().contains(QStringLiteral("when Tomas replies"))) << section.sheet()->intro().toStdString();
}

// Slack counts in two stages: a stored token alone turns the row on, while the away switch and the
// "In Slack" choice also need the connection. "Off" is offered in every case, and a channel joins
// it when it is connected or was chosen earlier.
TEST(PhoneCaptureSection, SlackAndGmailDecideTheRowsTheAwaySwitchAndTheSummaryPicker) {
    struct Row {
        const char* name;
        PhoneFacts facts;
        bool slackRow;
        bool awayEnabled;
        bool awayOn;
        // Set when the away setting is managed: the switch then shows on but can't be changed,
        // even with Slack connected and the user's own away setting off.
        bool managedNote;
        QString awayNote;
        std::vector<QString> options;
        // Position in the options of the same row, not a channel number: "By email" is 1 when
        // Slack isn't offered.
        int index;
        bool summaryEnabled;
        const char* helpStart;
    };
    const QString connectFirst = QStringLiteral("Connect Slack above first.");
    const QString posts = QStringLiteral("Posts to your Slack DM with yourself, as you.");
    PhoneFacts nothing;
    PhoneFacts tokenOnly;
    tokenOnly.slackToken = true;
    PhoneFacts slack = tokenOnly;
    slack.slackConnected = true;
    PhoneFacts awayWithoutSlack;
    awayWithoutSlack.away = true;
    PhoneFacts managed = slack;
    managed.managedAway = true;
    // The stored choice outlives the connection. Were "In Slack" left out here, the picker would
    // have no entry for the stored value; with it kept, the options are Off and In Slack, the
    // index is 1, and the picker stays enabled so the user can go back to Off.
    PhoneFacts keptSlack; // chosen while Slack was connected
    keptSlack.summary = Channel::slack;
    PhoneFacts gmail;
    gmail.gmailConnected = true;
    gmail.summary = Channel::email;
    // An explicit Off with nothing connected looks the same as no choice at all: one option, index
    // 0, picker disabled.
    PhoneFacts offChosen;
    offChosen.summary = Channel::off;
    const Row rows[] = {
        {"nothing connected", nothing, false, false, false, false, connectFirst, {"Off"}, 0, false, "Connect Slack or Gmail"},
        {"a token without an identity", tokenOnly, true, false, false, false, connectFirst, {"Off"}, 0, false,
         "Connect Slack or Gmail"},
        {"slack connected", slack, true, true, false, false, posts, {"Off", "In Slack"}, 0, true,
         "At your morning time, the three"},
        {"away on without slack", awayWithoutSlack, false, true, true, false, connectFirst, {"Off"}, 0, false,
         "Connect Slack or Gmail"},
        {"managed", managed, true, false, true, true, posts, {"Off", "In Slack"}, 0, true, "At your morning time, the"},
        {"slack kept after it went", keptSlack, false, false, false, false, connectFirst, {"Off", "In Slack"}, 1, true,
         "At your morning time, in your Slack DM"},
        {"email", gmail, false, false, false, false, connectFirst, {"Off", "By email"}, 1, true,
         "At your morning time, from your Gmail"},
        {"off chosen, nothing connected", offChosen, false, false, false, false, connectFirst, {"Off"}, 0, false,
         "Connect Slack or Gmail"},
    };
    for (const Row& row : rows) {
        const PhoneSectionFace face = phoneSectionFace(row.facts);
        EXPECT_EQ(face.rows[1].state.kind, row.slackRow ? Kind::working : Kind::off) << row.name;
        EXPECT_EQ(face.rows[2].state.kind, row.facts.gmailConnected ? Kind::working : Kind::off) << row.name;
        EXPECT_EQ(face.awayEnabled, row.awayEnabled) << row.name;
        EXPECT_EQ(face.awayOn, row.awayOn) << row.name;
        EXPECT_EQ(face.managedNoteShown, row.managedNote) << row.name;
        EXPECT_EQ(face.awayNote, row.awayNote) << row.name;
        EXPECT_EQ(optionTitles(face), row.options) << row.name;
        EXPECT_EQ(face.summaryIndex, row.index) << row.name;
        EXPECT_EQ(face.summaryEnabled, row.summaryEnabled) << row.name;
        EXPECT_TRUE(face.summaryHelp.startsWith(QString::fromUtf8(row.helpStart))) << row.name;
        // The help follows the connection and not the token, so the "token without an identity"
        // row must still get the other text although its Slack row is on.
        EXPECT_EQ(face.awayHelp.startsWith(u"After a minute"), row.facts.slackConnected) << row.name;
    }
    EXPECT_EQ(phoneSectionFace(slack).rows[1].state.detail,
              "In your DM with yourself: \u201cremind me to call the bank\u201d");
    EXPECT_EQ(phoneSectionFace(nothing).rows[2].state.detail, "Connect Gmail above");
}

// A section on a model served by the fake server. The model belongs to the base, so it exists
// before the section is given it and outlives the section when the world is torn down. Demo mode
// is switched off first, since it would hold the Siri row at "sign in above" even with a session.
struct PhoneWorld : test::ServedModelWithSecrets {
    PhoneWorld() {
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        section.setModel(*model);
    }
    PhoneCaptureSection section;
};

// Slack learns who the user is after the token is stored; the section
// follows, with no other setting changing.
TEST(PhoneCaptureSection, TheSlackIdentityLearntAfterTheTokenOffersTheAwaySwitch) {
    PhoneWorld w;
    sourcesState(*w.model).mutateSecrets(
        [](TextMap<QString>& s) { s[QStringLiteral("slack_user_token")] = QStringLiteral("xoxp-1"); });
    // The section follows model changes through the event loop, so the test spins until the row
    // turns on. Only then does the check that the switch is still disabled say something about the
    // token alone.
    ASSERT_TRUE(test::spinUntil([&] { return w.section.face().rows[1].state.kind == Kind::working; }));
    EXPECT_FALSE(w.section.face().awayEnabled);
    // The identity goes in before the status, so that a refresh set off by the status finds it
    // already there.
    sourcesState(*w.model).slackIdentity = SlackIdentity{QStringLiteral("U1"), QStringLiteral("T1"), {}};
    sourcesState(*w.model).setSlackStatus(QStringLiteral("Connected"));
    ASSERT_TRUE(test::spinUntil([&] { return w.section.face().awayEnabled; }));
    EXPECT_EQ(optionTitles(w.section.face())[1], QStringLiteral("In Slack"));
}

TEST(PhoneCaptureSection, PickingOffStoresOffAndTurningOffSwitchesAtOnce) {
    PhoneWorld w;
    // Starts from no choice, so that the stored Off checked below can only come from the pick and
    // is told apart from never having chosen.
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.morningSummaryChoice = std::nullopt; });
    sourcesState(*w.model).setGoogleAccounts({test::googleAccount(QStringLiteral("a@x.com"))});
    w.section.refresh();
    // The argument is the picker's index. With one Google account the options are Off and By
    // email, so 0 is Off.
    w.section.chooseSummary(0);
    EXPECT_EQ(coreState(*w.model).prefs().morningSummaryChoice, Channel::off);

    // Dropping the key at the service needs a session; without one stored, the DELETE awaited
    // below would not go out.
    test::storeServiceSession(w);
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.phoneCaptureOn = true; });
    w.server.on("DELETE", kKeyPath, Reply::json(200, "{}"));
    w.section.turnOff();
    // Checked before the event loop runs again: the setting and the row go off without waiting for
    // the service's answer, and the DELETE is awaited only afterwards.
    EXPECT_FALSE(coreState(*w.model).prefs().phoneCaptureOn);
    EXPECT_EQ(w.section.face().rows[0].state.kind, Kind::off);
    ASSERT_TRUE(test::spinUntil([&] { return w.server.count(kKeyPath) == 1; }));

    // Each opening is a fresh sheet; a closed one keeps no key.
    w.section.openSheet();
    PhoneCaptureSheet* first = w.section.sheet();
    ASSERT_TRUE(first && w.section.sheetOpen());
    // Hands the sheet a finished key directly, so this part needs no request and no POST reply on
    // the server.
    first->showOutcome(capture::CaptureKeyOutcome{capture::CaptureKeyOutcome::Made{QStringLiteral("ck_kept")}});
    w.section.closeSheet();
    EXPECT_FALSE(w.section.sheetOpen());
    // Closing leaves the same sheet object in place, so the key has to be cleared by the close
    // itself and not by the sheet's destruction.
    ASSERT_EQ(w.section.sheet(), first);
    EXPECT_FALSE(first->hasKey());
    w.section.openSheet();
    // From here the first sheet is only compared by address and no longer read, since opening
    // again may have replaced it.
    EXPECT_NE(w.section.sheet(), first);
    EXPECT_FALSE(w.section.sheet()->hasKey());
}

TEST(PhoneCaptureSheet, EachFailureHasItsSentenceAndSignedOutSendsNothing) {
    struct Row {
        const char* name;
        Reply reply;
        QString problem;
    };
    const Row rows[] = {
        {"not offered", Reply::json(503, "{}"), "Adding from your phone isn't switched on at 127.0.0.1 yet."},
        {"no key in the answer", Reply::json(200, R"({"other":1})"), "Couldn't make a key: "},
        {"refused", Reply::json(500, "{}"), "Couldn't make a key: "},
        // Read whole, then dropped: the key is not asked for twice, and it may
        // have been made.
        {"dropped", Reply::close(),
         "Brenvix's server didn't answer, so a new key may have replaced your phone's old one. Make a key "
         "again."},
    };
    for (const Row& row : rows) {
        // A new world for each row: the making of a key is shared across a model's sheets, and the
        // request count below has to start from zero.
        PhoneWorld w;
        test::storeServiceSession(w);
        w.server.on("POST", kKeyPath, row.reply);
        PhoneCaptureSheet sheet(*w.model);
        EXPECT_EQ(sheet.keyButtonTitle(), "Make a key") << row.name;
        sheet.makeKey();
        EXPECT_EQ(sheet.keyButtonTitle(), "Making\u2026") << row.name;
        // A second press while the first request is out. It must be swallowed, which the count of
        // 1 below shows; the same count shows that no failure is retried.
        sheet.makeKey();
        ASSERT_TRUE(test::spinUntil([&] { return !sheet.making(); })) << row.name;
        EXPECT_TRUE(sheet.problem().startsWith(row.problem)) << row.name << " " << sheet.problem().toStdString();
        EXPECT_GT(sheet.problem().size(), row.problem.size() - 1) << row.name;
        EXPECT_FALSE(sheet.hasKey()) << row.name;
        EXPECT_EQ(w.server.count(kKeyPath), 1) << row.name;
        // Only a key that was really made turns the setting on; a failed attempt leaves it off.
        EXPECT_FALSE(coreState(*w.model).prefs().phoneCaptureOn) << row.name;
    }

    // No session is stored in this world, so the sheet has to give its answer without the server:
    // the request list must stay empty for every path, not just the key's.
    PhoneWorld signedOut;
    PhoneCaptureSheet sheet(*signedOut.model);
    sheet.makeKey();
    ASSERT_TRUE(test::spinUntil([&] { return !sheet.making(); }));
    EXPECT_EQ(sheet.problem(), "Sign in to Brenvix AI first (Settings \u2192 Accounts): the phone's lines wait in your "
                               "Brenvix account.");
    EXPECT_TRUE(signedOut.server.requests().empty());
}

// The request in flight belongs to the model and not to the sheet that started it, so it survives
// that sheet and a later one can join it.
TEST(PhoneCaptureSheet, AReopenedSheetTakesTheKeyBeingMadeAndSendsNoSecondRequest) {
    PhoneWorld w;
    test::storeServiceSession(w);
    w.server.on("POST", kKeyPath, Reply::json(200, R"({"key":"ck_0123456789abcdefWXYZ"})"));
    auto first = std::make_unique<PhoneCaptureSheet>(*w.model);
    first->makeKey();
    // No event loop has run since makeKey(), so the answer can't have been handled yet and the
    // request is still open when the sheet goes.
    first.reset(); // closed while the key is being made
    PhoneCaptureSheet again(*w.model);
    EXPECT_TRUE(again.making());
    EXPECT_EQ(again.keyButtonTitle(), "Making\u2026");
    // Joins the request already out instead of starting another; the count of 1 below would be 2
    // otherwise.
    again.makeKey();
    ASSERT_TRUE(test::spinUntil([&] { return again.hasKey(); }));
    EXPECT_EQ(w.server.count(kKeyPath), 1);
    EXPECT_TRUE(coreState(*w.model).prefs().phoneCaptureOn);
    // Now on: the next opening offers a new key and warns of the old one.
    PhoneCaptureSheet later(*w.model);
    EXPECT_EQ(later.keyButtonTitle(), "Make a new key");
    EXPECT_EQ(later.oldKeyNote(), "The key you made before stops working.");

    // The copy rows: the key shows shortened, the clipboard gets it whole
    // with the hint that keeps clipboard managers from keeping it.
    const QVariantList rows = again.copyRows();
    EXPECT_EQ(rows[0].toMap()[QStringLiteral("value")].toString(), w.server.url(QStringLiteral("/brenvix/api/capture")).toString());
    // Shown as the first four and last four characters of the key: ck_0123456789abcdefWXYZ gives
    // ck_0, an ellipsis and WXYZ, after the "Bearer " that the header needs.
    EXPECT_EQ(rows[1].toMap()[QStringLiteral("value")].toString(), "Bearer ck_0\u2026WXYZ");
    // Both rows are copied in turn, so the clipboard must end up with the second one's value, and
    // only the last row copied may say "Copied".
    again.copy(0);
    again.copy(1);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), "Bearer ck_0123456789abcdefWXYZ");
    EXPECT_EQ(data->data(QString::fromLatin1(kPasswordManagerHint)), QByteArray("secret"));
    const QVariantList copied = again.copyRows();
    EXPECT_EQ(copied[0].toMap()[QStringLiteral("button")].toString(), "Copy");
    EXPECT_EQ(copied[1].toMap()[QStringLiteral("button")].toString(), "Copied");
}

TEST(PhoneCaptureSheet, StepTextsShowTheirStarredWordsBoldAndNothingElseAsMarkup) {
    EXPECT_EQ(boldMarkup(QStringLiteral("Add **Dictate Text**.")), "Add <b>Dictate Text</b>.");
    // Escaping has to come before the bold tags are put in; the other way round, the new tags
    // would be escaped too. The typed <i> comes out as visible text, and the ampersand between the
    // stars is escaped inside the bold part.
    EXPECT_EQ(boldMarkup(QStringLiteral("a <i>b</i> **c & d**")), "a &lt;i&gt;b&lt;/i&gt; <b>c &amp; d</b>");
    // Five characters are too few to shorten: the first four and last four would overlap and give
    // the whole value away, so none of it is shown.
    EXPECT_EQ(shortenedCaptureValue(QStringLiteral("short")), "Bearer \u2026");
    PhoneWorld w;
    PhoneCaptureSheet sheet(*w.model);
    const QVariantList steps = sheet.steps();
    ASSERT_EQ(steps.size(), 7);
    // A step's "copy" is an index into copyRows(): 0 is the address and 1 the key, so the order of
    // those rows and these numbers must change together.
    EXPECT_EQ(steps[3].toMap()[QStringLiteral("copy")].toInt(), 0);
    EXPECT_EQ(steps[4].toMap()[QStringLiteral("copy")].toInt(), 1);
    // The printed number is separate from the position in the list: the entry at index 5 reads
    // "4".
    EXPECT_EQ(steps[5].toMap()[QStringLiteral("number")].toString(), "4");
}

} // namespace
} // namespace brx::windows
