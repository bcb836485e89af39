// The record of mail and Slack messages kept off the list, the day window
// the left-out line and the day's summary share, and the all-clear test.

#include "triage/LeftOutStore.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/EmailMessage.h"
#include "model/records/LeftOut.h"
#include "model/records/SlackMessageEvent.h"
#include "tests/support/LeftOutIds.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "triage/DayWindow.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::kWednesday;
using test::local;

const QString kAccount = QStringLiteral("me@firm.example");

// The address has capital letters on purpose: the tests can then tell the lowered copy in email
// from the address as it came. The thread id is derived from the message id, so different messages
// never share a thread.
EmailMessage leftMail(const QString& id, Timestamp at, const TextList& labels = {}) {
    EmailMessage m;
    m.id = id;
    m.threadId = QStringLiteral("t-") + id;
    m.from = EmailAddress{QStringLiteral("Ann Lee"), QStringLiteral("Ann@Vendor.example")};
    m.subject = QStringLiteral("Your invoice");
    m.date = at;
    m.labelIds = labels;
    return m;
}

// Channel and ts are fixed, and together they make the entry's id. Two of these events therefore
// count as the same message unless a test changes the ts or empties the list in between.
SlackMessageEvent slackEvent(const char* channelType, std::optional<QString> threadTs = std::nullopt) {
    SlackMessageEvent e;
    e.channel = QStringLiteral("C1");
    e.channelType = QString::fromLatin1(channelType);
    e.user = QStringLiteral("U7");
    e.ts = QStringLiteral("1718182800.000100");
    e.threadTs = std::move(threadTs);
    return e;
}

class LeftOutStore : public ::testing::Test {
  protected:
    // At 10:00 with the day winding down at 18:00, the window runs from Tuesday 18:00. The account
    // is connected, so mail recorded for it can be shown.
    void SetUp() override {
        test::setNow(model, local(kWednesday, 10, 0));
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.shutdownHour = 18;
            p.shutdownMinute = 0;
        });
        sourcesState(model).setGoogleAccounts({test::googleAccount(kAccount)});
    }
    OwnedModel modelOwned{test::modelEnv()};
    // Bound to the model owned just above, so the two must stay in this order.
    AppModel& model = *modelOwned;
};

TEST_F(LeftOutStore, AMailIsRecordedOnceWithItsSenderAndDetail) {
    struct Case {
        const char* what;
        TextList labels;
        std::optional<QString> keyword;
        // Up to two parts joined by a dot: where Gmail filed the mail, then the keyword. A keyword
        // with a phrase of its own is put into words, another is shown as it stands, and with
        // neither part the detail is absent rather than empty.
        std::optional<QString> detail;
    };
    const Case cases[] = {
        {"Updates and a footer", {QStringLiteral("INBOX"), QStringLiteral("CATEGORY_UPDATES")},
         QStringLiteral("unsubscribe footer"), QStringLiteral("Gmail filed it under Updates · ends with an unsubscribe link")},
        {"Updates wins over Forums", {QStringLiteral("CATEGORY_FORUMS"), QStringLiteral("CATEGORY_UPDATES")},
         std::nullopt, QStringLiteral("Gmail filed it under Updates")},
        {"Forums alone", {QStringLiteral("CATEGORY_FORUMS")}, std::nullopt, QStringLiteral("Gmail filed it under Forums")},
        {"a keyword without a phrase", {}, QStringLiteral("never from org:vendor.example"),
         QStringLiteral("never from org:vendor.example")},
        {"a no-reply keyword", {}, QStringLiteral("no-reply address"), QStringLiteral("replies go to a no-reply address")},
        {"neither", {}, std::nullopt, std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new id for each row, because an id already on record would be ignored and back() would
        // then still be the row before.
        const QString id = QStringLiteral("m") + QString::number(n++);
        triage::leaveOut(model, leftMail(id, local(kWednesday, 9, 0), c.labels), kAccount, LeftOut::Reason::bulk,
                         c.keyword);
        const LeftOut& entry = sourcesState(model).leftOut().back();
        EXPECT_EQ(entry.id, id) << c.what;
        EXPECT_EQ(entry.detail, c.detail) << c.what;
    }
    const LeftOut& last = sourcesState(model).leftOut().back();
    EXPECT_EQ(last.from, "Ann Lee");
    // Lowered here, while the name above is kept as written.
    EXPECT_EQ(last.email, "ann@vendor.example");
    EXPECT_EQ(last.account, kAccount);
    EXPECT_FALSE(last.isSlack());

    // The same message again (a second read of the inbox) adds nothing.
    triage::leaveOut(model, leftMail(QStringLiteral("m0"), local(kWednesday, 9, 0)), kAccount,
                     LeftOut::Reason::automated);
    // The repeat of m0 came with other labels and another reason, and still the count stays at
    // six: the id alone decides, and the first record stands.
    EXPECT_EQ(sourcesState(model).leftOut().size(), std::size(cases));

    // Without a name the address stands for the sender.
    EmailMessage nameless = leftMail(QStringLiteral("m9"), local(kWednesday, 9, 0));
    // The address that takes the name's place keeps its capitals, unlike the one stored in email.
    nameless.from.name.clear();
    triage::leaveOut(model, nameless, kAccount, LeftOut::Reason::noReply);
    EXPECT_EQ(sourcesState(model).leftOut().back().from, "Ann@Vendor.example");
}

TEST_F(LeftOutStore, ASlackMessageKeepsItsFirstLineItsThreadAndItsTime) {
    struct Case {
        const char* what;
        const char* channelType;
        std::optional<QString> threadTs;
        QString text;
        QString subject;
        // The thread a reply would go to. A message that is already in a thread keeps that thread.
        // In a channel, one outside a thread uses its own ts, so an answer starts a thread under
        // it; in a direct or group conversation there is none.
        std::optional<QString> replyThread;
    };
    // 139 letters and one more make exactly 140, the longest line that is left whole.
    const QString line140 = QString(139, u'a') + u'b';
    // 139 letters, a space and two more letters. Cutting after 140 characters leaves the space at
    // the end, and it is trimmed before the ellipsis, so 139 letters remain.
    const QString line141 = QString(139, u'a') + QStringLiteral(" bc");
    const Case cases[] = {
        {"140 characters stay whole", "channel", std::nullopt, line140 + QStringLiteral("\nmore"), line140,
         QStringLiteral("1718182800.000100")},
        {"141 are cut and trimmed", "im", std::nullopt, line141, QString(139, u'a') + QStringLiteral("…"), std::nullopt},
        {"empty lines before the first", "mpim", std::nullopt, QStringLiteral("\n\nhi there\nbye"),
         QStringLiteral("hi there"), std::nullopt},
        {"a reply keeps its thread", "im", QStringLiteral("1718180000.000001"), QStringLiteral("ok"),
         QStringLiteral("ok"), QStringLiteral("1718180000.000001")},
    };
    for (const Case& c : cases) {
        // All the rows share one channel and ts, so without this the second row would be taken for
        // a repeat of the first and not recorded.
        sourcesState(model).setLeftOut({});
        triage::leaveOutSlack(model, slackEvent(c.channelType, c.threadTs), c.text, QStringLiteral("Bo"),
                              QStringLiteral("Bo@Team.example"), QStringLiteral("#general"), true);
        ASSERT_EQ(sourcesState(model).leftOut().size(), 1u) << c.what;
        const LeftOut& entry = sourcesState(model).leftOut().front();
        EXPECT_EQ(entry.subject, c.subject) << c.what;
        // Stops here when the Slack part is absent, since the next line reads through it.
        ASSERT_TRUE(entry.slack) << c.what;
        EXPECT_EQ(entry.slack->replyThread, c.replyThread) << c.what;
    }
    // What the last row left, the reply in a direct message. This is a reference into the stored
    // list, so the checks on it belong before the next message is recorded, which may move the
    // entries.
    const LeftOut& entry = sourcesState(model).leftOut().front();
    EXPECT_EQ(entry.id, "slack:C1:1718182800.000100");
    // The entry's own id also serves as its thread id; the Slack thread is kept apart, in
    // replyThread.
    EXPECT_EQ(entry.threadId, entry.id);
    // A fixed word in the place where mail has the address of the account it arrived in.
    EXPECT_EQ(entry.account, "slack");
    EXPECT_EQ(entry.email, "bo@team.example");
    EXPECT_EQ(entry.reason, LeftOut::Reason::noReply);
    EXPECT_EQ(entry.detail, "#general");
    EXPECT_EQ(entry.slack->outside, true);
    EXPECT_EQ(entry.slack->sender, "U7");
    EXPECT_EQ(entry.slackChannelType, "im");
    // The ts is read as seconds since 1970 with its fraction, so the entry is dated by when the
    // message was sent and not by when it was recorded.
    EXPECT_EQ(entry.at, Timestamp::fromUnixSeconds(1718182800.0001));

    // A long text is kept to 3000 characters; a ts that does not read is 1970.
    SlackMessageEvent odd = slackEvent("channel");
    // The changed ts also gives the entry another id, so it is added beside the first.
    odd.ts = QStringLiteral("x");
    triage::leaveOutSlack(model, odd, QString(3001, u'z'), QStringLiteral("Bo"), std::nullopt, QStringLiteral("#g"),
                          false);
    const LeftOut& oddEntry = sourcesState(model).leftOut().back();
    // One character over the limit: 3000 are kept and the ellipsis is added after them.
    EXPECT_EQ(oddEntry.text, QString(3000, u'z') + QStringLiteral("…"));
    EXPECT_EQ(oddEntry.at, Timestamp::fromUnixSeconds(0));
    EXPECT_EQ(oddEntry.email, "");
    // False was passed in, and the field is left unset rather than holding false.
    EXPECT_FALSE(oddEntry.slack->outside.has_value());

    // The same channel and ts again adds nothing.
    triage::leaveOutSlack(model, odd, QStringLiteral("again"), QStringLiteral("Bo"), std::nullopt,
                          QStringLiteral("#g"), false);
    EXPECT_EQ(sourcesState(model).leftOut().size(), 2u);
}

TEST_F(LeftOutStore, TheThreeHundredNewestStayAndThreeDaysAreSaved) {
    // 300 entries out of date order; the 301st drops the oldest by date.
    const Timestamp now = coreState(model).exactNow;
    // 7 and 300 have no common factor, so (i * 7) % 300 takes each value from 0 to 299 once. The
    // ages are thus 1 to 300 hours without a repeat, but out of order: m0 is 1 hour old and m1 is
    // 8.
    for (int i = 0; i < 300; ++i)
        triage::leaveOut(model, leftMail(QStringLiteral("m%1").arg(i), now - 3600.0 * ((i * 7) % 300 + 1)), kAccount,
                         LeftOut::Reason::automated);
    // Exactly at the limit, so nothing is dropped yet.
    EXPECT_EQ(sourcesState(model).leftOut().size(), 300u);
    EXPECT_EQ(sourcesState(model).leftOut().front().id, "m0"); // no sort before the cap
    triage::leaveOut(model, leftMail(QStringLiteral("new"), now - 10), kAccount, LeftOut::Reason::automated);
    const std::vector<LeftOut>& kept = sourcesState(model).leftOut();
    ASSERT_EQ(kept.size(), 300u);
    // Going over the limit sorts the list oldest first, and the entries to drop are then the ones
    // at the front.
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(), [](const LeftOut& a, const LeftOut& b) { return a.at < b.at; }));
    const QStringList ids = test::leftOutIds(kept);
    EXPECT_TRUE(ids.contains("new"));
    // The oldest was 300 hours back: that of i where (i * 7) % 300 == 299.
    EXPECT_FALSE(ids.contains("m257"));
    // With the 300-hour entry gone, the one of 299 hours is the oldest left and stands first.
    EXPECT_EQ(kept.front().at, now - 3600.0 * 299);

    // The saved state keeps what is under three days old, not the border.
    sourcesState(model).setLeftOut({});
    // Three days are 259200 seconds: that age is left out and 259199 is kept. The result follows
    // the order of recording, since "two days" comes before the older "just under".
    for (const auto& [id, age] : {std::pair{"two days", 2 * 86400.0}, std::pair{"three days", 3 * 86400.0},
                                  std::pair{"four days", 4 * 86400.0}, std::pair{"just under", 3 * 86400.0 - 1}})
        triage::leaveOut(model, leftMail(QString::fromLatin1(id), now - age), kAccount, LeftOut::Reason::bulk);
    EXPECT_EQ(test::leftOutIds(recentLeftOut(model)), QStringList({"two days", "just under"}));
}

TEST_F(LeftOutStore, TheDayWindowOpensLastNightUntilTheDayWindsDown) {
    // London, whose clocks go forward on 30 March 2025 and back on 26
    // October: last night is yesterday's wind-down, not 24 hours back.
    const test::ScopedTimeZone london("Europe/London");
    struct Case {
        const char* what;
        Timestamp now;
        // Empty when the user said nothing today, true when they ended the day, false when they
        // kept it going.
        std::optional<bool> overrideToday;
        Timestamp start;
        const char* words;
    };
    const QDate tuesday = kWednesday.addDays(-1);
    // Counting 24 hours back from Sunday's 18:00 would give Saturday 17:00 in spring and 19:00 in
    // autumn. The rows expect 18:00 on both.
    const QDate springSunday(2025, 3, 30), autumnSunday(2025, 10, 26);
    const Case cases[] = {
        {"a 23-hour day", local(springSunday, 10, 0), std::nullopt, local(springSunday.addDays(-1), 18, 0),
         "since last night"},
        {"a 25-hour day", local(autumnSunday, 10, 0), std::nullopt, local(autumnSunday.addDays(-1), 18, 0),
         "since last night"},
        {"morning", local(kWednesday, 10, 0), std::nullopt, local(tuesday, 18, 0), "since last night"},
        {"a minute before wind-down", local(kWednesday, 17, 59), std::nullopt, local(tuesday, 18, 0),
         "since last night"},
        {"at wind-down", local(kWednesday, 18, 0), std::nullopt, local(kWednesday, 0, 0), "today"},
        {"the user ended the day early", local(kWednesday, 15, 0), true, local(kWednesday, 0, 0), "today"},
        {"the user kept the day going", local(kWednesday, 20, 0), false, local(tuesday, 18, 0), "since last night"},
    };
    for (const Case& c : cases) {
        // SetUp chose its moment before the time zone was changed, so each row sets the clock
        // again with a time worked out in London.
        test::setNow(model, c.now);
        dayState(model).setShutdownOverride(c.overrideToday);
        // The override is stored with the day it was made for, taken from the row's own time. Rows
        // without one clear both values, because the model is shared.
        dayState(model).setShutdownOverrideDay(
            c.overrideToday ? std::optional<qint64>(Calendar::current().dayNumber(c.now)) : std::nullopt);
        // At 17:59 the window still opens on Tuesday at 18:00; one minute later it opens at
        // Wednesday's midnight. Ending the day early makes that change at 15:00, and keeping it
        // going puts it off even at 20:00.
        EXPECT_EQ(triage::dayWindowStart(model), c.start) << c.what;
        EXPECT_EQ(triage::dayWindowWords(model), c.words) << c.what;
    }
}

TEST_F(LeftOutStore, TheLineShowsTheWindowsEntriesOfConnectedSourcesByReason) {
    const Timestamp now = coreState(model).exactNow; // Wednesday 10:00, window from Tuesday 18:00
    // Without an account the mail belongs to the connected one, so only the rows that name an
    // account test the matching of sources.
    const auto add = [&](const char* id, LeftOut::Reason reason, Timestamp at, const char* account = nullptr) {
        triage::leaveOut(model, leftMail(QString::fromLatin1(id), at), account ? QString::fromLatin1(account) : kAccount,
                         reason);
    };
    add("muted", LeftOut::Reason::muted, now - 60);
    add("bulk old", LeftOut::Reason::bulk, now - 7200);
    add("bulk new", LeftOut::Reason::bulk, now - 600);
    add("auto", LeftOut::Reason::automated, now - 60);
    add("other case", LeftOut::Reason::noReply, now - 100, "ME@Firm.example");
    // One minute before the window opens, so it is recorded but not shown. The next entry, exactly
    // at the opening, is shown.
    add("before the window", LeftOut::Reason::noReply, local(kWednesday.addDays(-1), 17, 59));
    add("at the start", LeftOut::Reason::noReply, local(kWednesday.addDays(-1), 18, 0));
    // The window ends now, and an entry dated later is not shown although its source is connected.
    add("future", LeftOut::Reason::noReply, now + 60);
    add("gone account", LeftOut::Reason::noReply, now - 60, "old@firm.example");
    add("coming back", LeftOut::Reason::noReply, now - 60);
    // Has to follow the add directly, because back() is used to fetch the entry just recorded. The
    // key is the message id, and an entry listed here is kept on record but no longer shown.
    sourcesState(model).setBroughtIn({{QStringLiteral("coming back"), sourcesState(model).leftOut().back()}});
    triage::leaveOutSlack(model, slackEvent("im"), QStringLiteral("hey"), QStringLiteral("Bo"), std::nullopt,
                          QStringLiteral("Bo"), false);
    // The fixed ts decides the entry's date, so it is moved to 30 seconds ago. That puts it inside
    // the window and makes it the newest of its reason.
    sourcesState(model).mutateLeftOut([&](std::vector<LeftOut>& all) { all.back().at = now - 30; });

    // The groups run no reply, bulk, automated, muted, whatever order they were recorded in, with
    // the newest first in each. The Slack entry is absent because nothing connects Slack yet.
    EXPECT_EQ(test::leftOutIds(triage::shownLeftOut(model)),
              QStringList({"other case", "at the start", "bulk new", "bulk old", "auto", "muted"}));

    // Slack shows once its workspace is known or a user token is held.
    coreState(model).mutatePrefs([](Preferences& p) { p.slackWorkspace = QStringLiteral("T1:U1"); });
    // It comes first because its reason heads the list and its 30 seconds beat the 100 of "other
    // case".
    EXPECT_EQ(triage::shownLeftOut(model).front().id, "slack:C1:1718182800.000100");
    // The workspace is taken away again so that the next check rests on the token alone.
    coreState(model).mutatePrefs([](Preferences& p) { p.slackWorkspace = std::nullopt; });
    sourcesState(model).setSecrets({{QString(Keychain::slackUserToken), QStringLiteral("xoxp")}});
    EXPECT_TRUE(triage::leftOutSourceConnected(model, sourcesState(model).leftOut().back()));

    // Forgetting a source drops its entries only.
    triage::forgetLeftOut(model, QStringLiteral("OLD@firm.example"), false);
    // The account was given in capitals and still matched, so forgetting ignores case as well.
    EXPECT_FALSE(test::leftOutIds(sourcesState(model).leftOut()).contains("gone account"));
    EXPECT_TRUE(test::leftOutIds(sourcesState(model).leftOut()).contains("slack:C1:1718182800.000100"));
    // The flag selects the Slack entries rather than a mail account.
    triage::forgetLeftOut(model, QStringLiteral("slack"), true);
    EXPECT_FALSE(test::leftOutIds(sourcesState(model).leftOut()).contains("slack:C1:1718182800.000100"));
    // Ten mails and one Slack message were recorded and two have been forgotten. The nine left
    // include those that are never shown here, such as the future one and the one coming back.
    EXPECT_EQ(sourcesState(model).leftOut().size(), 9u);
}

TEST_F(LeftOutStore, TheCheckedLineCountsWhatNeededTheUser) {
    // The expected text holds a weekday name and a clock time, both of which follow the locale.
    const test::ScopedLocale english;
    const Timestamp now = coreState(model).exactNow; // Wednesday 10:00
    // Nothing checked yet, nothing needed the user.
    EXPECT_EQ(triage::checkedText(model), "Nothing needed you since last night");

    // The defaults describe an open Gmail item that is not a sample, so each call below changes
    // only what it is testing.
    const auto add = [&](const char* id, Loop::Kind kind, Timestamp received, Loop::Source source = Loop::Source::gmail,
                         bool demo = false, Loop::Status status = Loop::Status::open) {
        Loop l = test::loop(QString::fromLatin1(id), kind, source);
        l.receivedAt = received;
        l.isDemo = demo;
        l.status = status;
        addLoop(model, l);
    };
    add("reply", Loop::Kind::reply, now - 60);
    // Already done, and still counted: the line tells what needed the user during the window, not
    // what is still open.
    add("done review", Loop::Kind::review, now - 600, Loop::Source::github, false, Loop::Status::done);
    add("at the start", Loop::Kind::question, local(kWednesday.addDays(-1), 18, 0));
    // Received at this very moment and counted. Both ends of the window belong to it, while an
    // item one second later is left out.
    add("at now", Loop::Kind::reminder, now);
    add("follow-up", Loop::Kind::followUp, now - 60);
    add("waiting", Loop::Kind::waiting, now - 60);
    add("added by hand", Loop::Kind::reply, now - 60, Loop::Source::added);
    add("sample", Loop::Kind::reply, now - 60, Loop::Source::gmail, true);
    add("before", Loop::Kind::reply, local(kWednesday.addDays(-1), 17, 59));
    add("later", Loop::Kind::reply, now + 1);
    // The reply, the finished review, the question at the start and the reminder at now. The
    // others fall out by kind, by being added by hand, by being a sample or by their time.
    EXPECT_EQ(triage::neededYouCount(model), 4);
    EXPECT_EQ(triage::checkedText(model), "4 needed you since last night");

    struct Case {
        const char* what;
        Timestamp checked;
        // The word before the time: nothing for today, "yesterday " for the day before, and a
        // short weekday for earlier ones. Three days before a Wednesday is a Sunday.
        QString day;
    };
    const Case cases[] = {
        {"today", local(kWednesday, 9, 5), QString()},
        {"yesterday", local(kWednesday.addDays(-1), 21, 30), QStringLiteral("yesterday ")},
        {"earlier", local(kWednesday.addDays(-3), 9, 5), QStringLiteral("Sun ")},
    };
    for (const Case& c : cases) {
        // The later of the last sync and the accounts' reads counts.
        sourcesState(model).setLastSync(c.checked - 120);
        // The account was read 120 seconds after the last sync, so its time is the one expected in
        // the line.
        sourcesState(model).mutateGoogleAccounts(
            [&](std::vector<GoogleAccount>& all) { all.front().syncedAt = c.checked; });
        // The time is formatted with the same helper, so this checks which moment is chosen and
        // how the day is worded, not the form of the clock time.
        EXPECT_EQ(triage::checkedText(model),
                  QStringLiteral("Checked ") + c.day + shortTimeText(c.checked) + QStringLiteral(" · 4 needed you since last night"))
            << c.what;
    }
    // A failing source takes the check time away.
    recordProblem(model, QStringLiteral("Gmail isn't answering."), ErrorSource::google(kAccount));
    // The sync times from the last row are still set, so only the recorded problem can have
    // removed the first part. The count stays.
    EXPECT_EQ(triage::checkedText(model), "4 needed you since last night");
}

TEST_F(LeftOutStore, AllClearNeedsAnEmptyListASourceAndTheFirstReadDone) {
    struct Case {
        const char* what;
        // readingFirst holds the all-clear back only in the row with Google connected; the row
        // with Slack alone sets it too and is clear all the same.
        bool demo, google, slack, readingFirst, needsYou;
        bool clear;
    };
    const Case cases[] = {
        {"Google read and nothing to do", false, true, false, false, false, true},
        {"first inbox read still running", false, true, false, true, false, false},
        {"no Google, Slack connected", false, false, true, true, false, true},
        {"no source at all", false, false, false, false, false, false},
        {"no source in demo mode", true, false, false, false, false, true},
        {"something needs the user", false, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        // The fixture's own model already has an account, so the rows without a source need a
        // model of their own.
        OwnedModel freshOwned{test::modelEnv()};
        AppModel& fresh = *freshOwned;
        test::setNow(fresh, local(kWednesday, 10, 0));
        coreState(fresh).mutatePrefs([&](Preferences& p) { p.demoMode = c.demo; });
        // The list is set in either case, so a row without Google states that there are no
        // accounts instead of relying on how a new model starts.
        sourcesState(fresh).setGoogleAccounts(c.google
                                                  ? std::vector<GoogleAccount>{test::googleAccount(kAccount)}
                                                  : std::vector<GoogleAccount>{});
        if (c.slack)
            sourcesState(fresh).setSecrets({{QString(Keychain::slackUserToken), QStringLiteral("xoxp")},
                                            {QStringLiteral("slack_app_token"), QStringLiteral("xapp")}});
        sourcesState(fresh).setReadingFirstInbox(c.readingFirst);
        if (c.needsYou) {
            Loop l = test::rankedReply(QStringLiteral("r1"), 0.9, local(kWednesday, 9, 0));
            // Samples belong to demo mode, so the card is marked to match the mode of its row and
            // is not passed over as belonging to the other.
            l.isDemo = c.demo;
            addLoop(fresh, l);
        }
        // An empty list is not enough outside demo mode: with no source connected nothing could
        // have arrived, so the answer is no. Demo mode needs no source.
        EXPECT_EQ(triage::isAllClear(fresh), c.clear) << c.what;
    }
}

} // namespace
} // namespace brx
