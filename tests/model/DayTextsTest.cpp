/*
 * Checks the short texts shown around the day: the sync line, the count of what needs you, the
 * greeting, the status line, the end-of-day text and the times within them. Most tests share a
 * fixture that builds a fresh model with a fixed clock, write loops, meetings, accounts or
 * preferences into its state, and compare the resulting string exactly. Within one test the same
 * model is changed step by step, so an expectation often rests on what earlier steps left behind,
 * and moving a step can change later results. The tests of the Google help link and of the time
 * formats need no model.
 */
#include "day/DayTexts.h"
#include "card/CardDetail.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/GoogleAPIHelp.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/AgentDraft.h"
#include "model/records/Moment.h"
#include "sending/RestForTomorrow.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "ui/TimeAndDayMenus.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace brx;

namespace {

using test::kWednesday;
using test::local;

// As members are built in order, the world exists before the model that takes its env and is
// destroyed after it. The scoped locale keeps the expected times in US form.
class DayTexts : public ::testing::Test {
  protected:
    // Pins the preferences these texts depend on. The empty first name leaves the greeting bare,
    // and the wind-down at 16:30 sets the points where the status line changes. At 10:00 the day
    // is well short of it.
    void SetUp() override {
        Preferences p = coreState(model).prefs();
        p.demoMode = false;
        p.firstName = QString();
        p.shutdownHour = 16;
        p.shutdownMinute = 30;
        coreState(model).setPrefs(p);
        test::setNow(model, local(kWednesday, 10, 0));
    }

    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    test::ScopedLocale usEnglish;
};

// ------------------------------------------------------------------ sync line

TEST_F(DayTexts, SyncLineForEachStateOfTheReading) {
    // One state of the reading together with the line it must give. Empty optionals stand for no
    // read in progress, no sync yet and no pause.
    struct Case {
        const char* what;
        bool demo;
        std::optional<ReadingProgress> progress;
        bool google;
        std::optional<Timestamp> lastSync;
        std::optional<Timestamp> draftsPausedUntil;
        TextMap<QString> secrets;
        QString expected;
    };
    using K = ReadingProgress::Kind;
    // The rows fix an order of precedence: demo mode, then a read in progress, then the last sync
    // or the list of sources. With the clock at 10:00, a pause until 17:00 is added to the line
    // while one that ended at 9:59 is not. Slack counts as connected with both of its tokens, and
    // the look-back drops its numbers once it reaches the sent mail.
    const Case cases[] = {
        {"demo wins over a read", true, ReadingProgress{K::catchUp, 3, 9, false}, true, {}, {}, {},
         "Demo mode · sample data"},
        {"catch-up from nothing", false, ReadingProgress{K::catchUp, 0, 0, false}, true, {}, {}, {},
         "Catching up on your mail… 0 of 0"},
        {"look-back", false, ReadingProgress{K::lookBack, 12, 40, false}, true, {}, {}, {},
         "Looking back over the last week… 12 of 40"},
        {"look-back in the sent mail", false, ReadingProgress{K::lookBack, 12, 40, true}, true, {}, {}, {},
         "Looking back: checking what you sent…"},
        {"never synced, drafts paused", false, {}, true, {}, local(kWednesday, 17, 0), {},
         "Checking for new mail… · Drafts paused until 5:00\u202FPM (today's limit)"},
        {"synced", false, {}, true, local(kWednesday, 9, 5), {}, {}, "Synced 9:05\u202FAM"},
        {"a pause that has ended", false, {}, true, local(kWednesday, 9, 5), local(kWednesday, 9, 59), {},
         "Synced 9:05\u202FAM"},
        {"nothing connected", false, {}, false, {}, {}, {}, "Not connected yet"},
        {"Slack with only the user token", false, {}, false, {}, {}, {{"slack_user_token", "x"}},
         "Not connected yet"},
        {"tokens without Google", false, {}, false, {}, {},
         {{"slack_user_token", "x"}, {"slack_app_token", "y"}, {"github_token", "g"}, {"linear_api_key", "l"}},
         "Watching Slack, GitHub, and Linear"},
    };
    // All rows run on one model, so each pass must write every piece of state, including the empty
    // values; otherwise a progress or a token from the row before would leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coreState(model).mutatePrefs([&](Preferences& p) { p.demoMode = c.demo; });
        listState(model).setReadingProgress(c.progress);
        sourcesState(model).setGoogleAccounts(
            c.google ? std::vector<GoogleAccount>{test::googleAccount("me@x.com")}
                     : std::vector<GoogleAccount>{});
        sourcesState(model).setLastSync(c.lastSync);
        syncState(model).draftsPausedUntil = c.draftsPausedUntil;
        sourcesState(model).setSecrets(c.secrets);
        EXPECT_EQ(day::syncStatusText(model), c.expected);
    }
}

// The tokens are given with Linear first, yet Slack is named before it, so the order belongs to
// the list and not to the input. No GitHub token is set, and GitHub is simply left out.
TEST_F(DayTexts, ConnectedSourcesInTheirFixedOrder) {
    EXPECT_EQ(list::connectedSourceNames(model), TextList{});
    // Gmail is listed here without any Google account in the sources state: an address in
    // serverGmail is enough. The flag for agent hooks likewise brings in the coding agents without
    // a token.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.agentHooksSeen = true;
        p.serverGmail = {QStringLiteral("me@x.com")};
    });
    sourcesState(model).setSecrets(
        {{"linear_api_key", "l"}, {"slack_app_token", "y"}, {"slack_user_token", "x"}});
    EXPECT_EQ(list::connectedSourceNames(model), (TextList{"Gmail", "Slack", "Linear", "coding agents"}));
    // With no read running and no last sync, the sync line is built from the same names.
    EXPECT_EQ(day::syncStatusText(model), QStringLiteral("Watching Gmail, Slack, Linear, and coding agents"));
}

TEST(GoogleAPIHelp, NamesTheAPIToTurnOn) {
    const QString off = QStringLiteral(" is turned off in your Google Cloud project");
    // Naming an API is not enough. Without the phrase about being turned off there is no help to
    // offer, and the result is empty.
    EXPECT_EQ(googleAPIDisabledHelp(QStringLiteral("Gmail API failed")), std::nullopt);
    // Names are matched whatever their case, and Gmail with Calendar gives both ids in one value,
    // joined by a comma. Drive with Calendar gives the Drive id alone.
    const struct {
        QString error;
        QString ids;
    } cases[] = {
        {"Drive and Calendar API" + off, "drive.googleapis.com"},
        {"Google Calendar API" + off, "calendar-json.googleapis.com"},
        {"Gmail API" + off, "gmail.googleapis.com"},
        {"gmail and calendar API" + off, "gmail.googleapis.com,calendar-json.googleapis.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        const auto help = googleAPIDisabledHelp(c.error);
        // Must stop the test when there is no help, because the lines below read through the
        // optional.
        ASSERT_TRUE(help.has_value());
        EXPECT_EQ(help->first, QStringLiteral("Turn it on"));
        EXPECT_EQ(help->second.host(), QStringLiteral("console.cloud.google.com"));
        EXPECT_EQ(help->second.path(), QStringLiteral("/flows/enableapi"));
        EXPECT_EQ(QUrlQuery(help->second).queryItemValue(QStringLiteral("apiid")), c.ids);
    }
}

// ------------------------------------------------------------- needs-you line

TEST_F(DayTexts, NeedsYouSummaryCountsEachKind) {
    // An empty list has its own sentence instead of a row of zeros.
    EXPECT_EQ(day::needsYouSummary(model), QStringLiteral("Nothing needs you yet"));

    std::vector<Loop> loops;
    // The id is the list's size at that moment, so cards stay distinct across calls, including the
    // second batch added further down.
    auto add = [&](LoopSource source, LoopKind kind, int copies) {
        for (int i = 0; i < copies; ++i)
            loops.push_back(test::loop(QString::number(loops.size()), kind, source));
    };
    add(LoopSource::gmail, LoopKind::reply, 1);
    add(LoopSource::github, LoopKind::review, 1);
    add(LoopSource::linear, LoopKind::review, 1);
    add(LoopSource::calendar, LoopKind::review, 1);
    add(LoopSource::gmail, LoopKind::promise, 1);
    add(LoopSource::slack, LoopKind::review, 1); // reviews from elsewhere are not counted
    // Follow-ups, like the Slack review above, are left out: seven cards go in and five are
    // counted.
    add(LoopSource::gmail, LoopKind::followUp, 1);
    coreState(model).setLoops(loops);
    EXPECT_EQ(day::needsYouSummary(model),
              QStringLiteral("1 reply, 1 review, 1 in Linear, 1 invitation, 1 promise"));

    // A second card of each counted kind brings out the plurals. The Linear part reads the same
    // for one and two, since it names no noun.
    add(LoopSource::gmail, LoopKind::reply, 1);
    add(LoopSource::github, LoopKind::review, 1);
    add(LoopSource::linear, LoopKind::review, 1);
    add(LoopSource::calendar, LoopKind::review, 1);
    add(LoopSource::gmail, LoopKind::promise, 1);
    coreState(model).setLoops(loops);
    EXPECT_EQ(day::needsYouSummary(model),
              QStringLiteral("2 replies, 2 reviews, 2 in Linear, 2 invitations, 2 promises"));
}

// A hand-off can count twice, once for the message its draft holds and once for its open steps,
// while a question from an agent counts under coding agents.
TEST_F(DayTexts, NeedsYouSummaryOfCodingAgentsAndHandOffs) {
    Loop question = test::loop("q", LoopKind::question, LoopSource::claudeCode);
    Loop drafted = test::loop("h1", LoopKind::handoff, LoopSource::claudeCode);
    drafted.counterpart = QStringLiteral("Claude");
    drafted.agentDraft = AgentDraft{};
    // Of the two steps the second gets a done time just below, so one step remains open.
    drafted.steps = HandoffStepList{HandoffStep{}, HandoffStep{}};
    (*drafted.steps)[1].doneAt = coreState(model).exactNow;
    coreState(model).setLoops({question, drafted});
    EXPECT_EQ(day::needsYouSummary(model),
              QStringLiteral("1 from coding agents, 1 message to send, 1 step from Claude"));

    // Both of these steps are open, so with the one left on the first hand-off the total is 3. Two
    // different counterparts can't share one name in the text, hence “your agents”.
    Loop other = test::loop("h2", LoopKind::handoff, LoopSource::codex);
    other.counterpart = QStringLiteral("Codex");
    other.steps = HandoffStepList{HandoffStep{}, HandoffStep{}};
    coreState(model).setLoops({drafted, other});
    EXPECT_EQ(day::needsYouSummary(model), QStringLiteral("1 message to send, 3 steps from your agents"));
}

TEST_F(DayTexts, NeedsYouSummaryOfRecapsAndTeamInboxes) {
    Loop recap = test::loop("c1", LoopKind::recap, LoopSource::granola);
    Loop team = test::loop("t1");
    // The team inbox decides how this card is counted: it goes under the inbox's address and adds
    // nothing to the other counts.
    team.gmail = GmailRef{};
    team.gmail->teamInbox = QStringLiteral("support@x.com");
    coreState(model).setLoops({recap, team});
    EXPECT_EQ(day::needsYouSummary(model), QStringLiteral("1 recap to send, 1 in support@x.com"));

    // Copies need ids of their own. The second team card also has another inbox, and with two
    // addresses the text gives one total, 2 in Team inboxes, in place of an address.
    Loop recap2 = recap;
    recap2.id = QStringLiteral("c2");
    Loop team2 = team;
    team2.id = QStringLiteral("t2");
    team2.gmail->teamInbox = QStringLiteral("sales@x.com");
    coreState(model).setLoops({recap, recap2, team, team2});
    EXPECT_EQ(day::needsYouSummary(model), QStringLiteral("2 recaps to send, 2 in Team inboxes"));
}

// ---------------------------------------------------------------- times of day

// A time of day is hour and minute in the user's locale, whatever Qt's own
// short format holds (seconds under the C locale): the plain time, the time
// after a weekday, a card's source line and the start-of-day menu alike.
TEST(TimesOfDay, HourAndMinuteInTheUsersLocale) {
    const QString nnbsp(QChar(0x202F)); // ICU's space before the day period
    // The UK row proves that the 24-hour form and the leading zero come from the locale. The C row
    // expects the US form, so a plain locale must not bring in seconds or another layout.
    const struct {
        QLocale locale;
        QString early, late, weekday, menu;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "3:13" + nnbsp + "AM", "3:13" + nnbsp + "PM",
         "Wed 3:13" + nnbsp + "PM", "8:10" + nnbsp + "AM"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "03:13", "15:13", "Wed 15:13", "08:10"},
        {QLocale::c(), "3:13" + nnbsp + "AM", "3:13" + nnbsp + "PM", "Wed 3:13" + nnbsp + "PM",
         "8:10" + nnbsp + "AM"},
    };
    // The 20 seconds are there on purpose: a format that shows seconds would give 3:13:20 and
    // fail.
    const Timestamp early = local(kWednesday, 3, 13, 20);
    const Timestamp late = local(kWednesday, 15, 13, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Lives for one pass of the loop, so each row formats under its own locale.
        test::ScopedLocale locale(c.locale);
        EXPECT_EQ(shortTimeText(early), c.early);
        EXPECT_EQ(shortTimeText(late), c.late);
        EXPECT_EQ(weekdayAndTimeText(late), c.weekday);
        // Both moments fall on the same day, so the card's source line gives the time without a
        // day.
        EXPECT_EQ(list::whenShort(early, late), c.early);
        // The menu works in minutes since midnight: 8 × 60 + 10 = 490, which reads 8:10.
        EXPECT_EQ(timeMenuLabel(8 * 60 + 10, late), c.menu);
    }
    // A zone ICU has no name for (a fixed offset) keeps its offset.
    EXPECT_EQ(timeOfDayText(test::utc(kWednesday, 10, 13), QLocale(QLocale::English, QLocale::UnitedKingdom),
                            QTimeZone(5 * 3600)),
              "15:13");
}

// ------------------------------------------------------ greeting, status line

TEST_F(DayTexts, GreetingByTheHour) {
    // Each change of greeting is tried at its first minute: 5:00, 12:00, 17:00 and 22:00. The
    // minutes 4:59 and 11:59 show that the earlier greeting holds until then, and “Still up” runs
    // across midnight.
    const struct {
        int h, mi;
        const char* expected;
    } cases[] = {
        {4, 59, "Still up"},         {5, 0, "Good morning"},   {11, 59, "Good morning"},
        {12, 0, "Good afternoon"},  {17, 0, "Good evening"},  {22, 0, "Still up"},
    };
    for (const auto& c : cases) {
        test::setNow(model, local(kWednesday, c.h, c.mi));
        EXPECT_EQ(day::greeting(model), QString::fromUtf8(c.expected)) << c.h << ":" << c.mi;
    }
    // The clock still stands at 22:00 from the last case, hence “Still up”. A name made of spaces
    // counts as no name, so no comma is left hanging.
    coreState(model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral("  "); });
    EXPECT_EQ(day::greeting(model), QStringLiteral("Still up"));
    // Spaces and the line break around the name must be trimmed before it goes into the line.
    coreState(model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral(" Ann\n"); });
    EXPECT_EQ(day::greeting(model), QStringLiteral("Still up, Ann"));
}

TEST_F(DayTexts, StatusLineWithItemsAfterTheWindDown) {
    const Loop invite = test::loop("i1", LoopKind::review, LoopSource::calendar); // half a minute each
    Loop invite2 = invite, invite3 = invite;
    invite2.id = QStringLiteral("i2");
    invite3.id = QStringLiteral("i3");
    // Three invitations at half a minute make 1.5, which shows as 2 min.
    coreState(model).setLoops({invite, invite2, invite3});

    // The switch comes three hours after the 16:30 wind-down: at 19:29 the items still count for
    // tonight, and at 19:30 they are left for tomorrow without an estimate.
    test::setNow(model, local(kWednesday, 19, 29));
    EXPECT_EQ(day::statusLine(model), QStringLiteral("3 left before you're clear · about 2 min"));
    test::setNow(model, local(kWednesday, 19, 30));
    EXPECT_EQ(day::statusLine(model), QStringLiteral("3 left for tomorrow"));

    // A single half minute rounds up to 1. At 17:00 the wind-down has passed, but the line still
    // counts what is left.
    coreState(model).setLoops({invite});
    test::setNow(model, local(kWednesday, 17, 0));
    EXPECT_EQ(day::statusLine(model), QStringLiteral("1 left before you're clear · about 1 min"));
}

TEST_F(DayTexts, StatusLineWithNothingOnTheList) {
    // Nothing is connected and demo mode is off, so the line asks for an account instead of
    // calling the day clear.
    EXPECT_EQ(day::statusLine(model), QStringLiteral("Connect an account to get started."));
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    // Checks just that the request for an account is gone; the wording in demo mode is left open
    // here.
    EXPECT_NE(day::statusLine(model), QStringLiteral("Connect an account to get started."));
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });

    sourcesState(model).setGoogleAccounts({test::googleAccount("me@x.com")});
    // The first read of the inbox takes precedence, because an empty list means nothing until that
    // mail has been read.
    sourcesState(model).setReadingFirstInbox(true);
    EXPECT_EQ(day::statusLine(model), QStringLiteral("Getting your day ready…"));
    sourcesState(model).setReadingFirstInbox(false);
    EXPECT_EQ(day::statusLine(model), QStringLiteral("Nothing needs you right now."));

    // At 10:00 the 15:00 meeting is still ahead, so the line names it.
    coreState(model).setMeetings({test::halfHourMeeting("Standup", local(kWednesday, 15, 0))});
    EXPECT_EQ(day::statusLine(model), QStringLiteral("Nothing needs you. Next up: Standup at 3:00\u202FPM."));

    // Exactly at the wind-down the wording changes to cover the whole day. The meeting set above
    // is over by then and is no longer named.
    test::setNow(model, local(kWednesday, 16, 30));
    EXPECT_EQ(day::statusLine(model), QStringLiteral("All clear for today."));

    // Slack alone: a first read that runs does not count without Google.
    sourcesState(model).setGoogleAccounts({});
    // Both tokens are needed for Slack to count as connected; with neither Slack nor Google the
    // line would ask for an account again.
    sourcesState(model).setSecrets({{"slack_user_token", "x"}, {"slack_app_token", "y"}});
    sourcesState(model).setReadingFirstInbox(true);
    EXPECT_EQ(day::statusLine(model), QStringLiteral("All clear for today."));
}

// A promise is named by its title, since what matters is the task, and a reply by the person's
// first name.
TEST_F(DayTexts, FirstUpSuffixNamesThePromiseOrThePerson) {
    Loop promise = test::loop("p", LoopKind::promise, LoopSource::gmail);
    promise.promise = PromiseRef{};
    promise.promise->forMe = true;
    // Sits right at the limit, so a title of 30 characters must stay whole. The next one has 38
    // and is cut to its first 30 characters plus an ellipsis.
    promise.title = QStringLiteral("Write the quarterly report now"); // 30 characters
    EXPECT_EQ(day::firstUpSuffix(model, promise),
              QStringLiteral(" · first up: Write the quarterly report now"));
    promise.title = QStringLiteral("Write the quarterly report and send it");
    EXPECT_EQ(day::firstUpSuffix(model, promise),
              QStringLiteral(" · first up: Write the quarterly report and…"));

    Loop reply = test::loop("r");
    reply.counterpart = QStringLiteral("Ann Lee");
    EXPECT_EQ(day::firstUpSuffix(model, reply), QStringLiteral(" · first up: Ann"));
}

// -------------------------------------------------------------- end of the day

TEST_F(DayTexts, EndOfDayTextForEachList) {
    test::setNow(model, local(kWednesday, 16, 30));
    // No loops and no meetings: there is no sentence about tomorrow.
    EXPECT_EQ(day::endOfDayText(model), QStringLiteral("You're clear. Nothing is open."));

    const QDate tomorrow = kWednesday.addDays(1);
    // The meetings are out of order on purpose. Tomorrow's earliest start is 8:30, shared by two,
    // and Standup, listed before Review, is the one named. The meeting at 8:00 belongs to today
    // and must not win by its earlier hour.
    coreState(model).setMeetings({test::halfHourMeeting("Planning", local(tomorrow, 9, 0)),
                                  test::halfHourMeeting("Standup", local(tomorrow, 8, 30)),
                                  test::halfHourMeeting("Review", local(tomorrow, 8, 30)),
                                  test::halfHourMeeting("Earlier today", local(kWednesday, 8, 0))});
    EXPECT_EQ(day::endOfDayText(model),
              QStringLiteral("You're clear. Nothing is open. Tomorrow starts with Standup at 8:30\u202FAM."));
    // Tomorrow's meetings are still in the model, so the missing sentence is due to demo mode.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    coreState(model).setLoops({});
    EXPECT_EQ(day::endOfDayText(model), QStringLiteral("You're clear. Nothing is open."));
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    // Cleared so that the texts below hold nothing about tomorrow.
    coreState(model).setMeetings({});

    Loop promise = test::loop("p", LoopKind::promise, LoopSource::gmail); // five minutes
    coreState(model).setLoops({promise});
    EXPECT_EQ(day::endOfDayText(model),
              QStringLiteral("1 thing left, about 5 min. Close it, or leave it for tomorrow."));
    // With the one remaining item open for editing, the text no longer offers to leave it for
    // tomorrow.
    coreState(model).setEditingLoopID(QStringLiteral("p"));
    EXPECT_EQ(day::endOfDayText(model),
              QStringLiteral("1 thing left, about 5 min. Close it and you're clear."));
    // Reset, so that the cases below don't depend on the promise being edited.
    coreState(model).setEditingLoopID(std::nullopt);

    // Questions from coding agents are not offered for tomorrow: with nothing else on the list,
    // the text just asks to close them.
    Loop agent1 = test::loop("a1", LoopKind::question, LoopSource::claudeCode);
    Loop agent2 = test::loop("a2", LoopKind::question, LoopSource::cursor);
    coreState(model).setLoops({agent1, agent2});
    EXPECT_EQ(day::endOfDayText(model),
              QStringLiteral("2 things left, about 1 min. Close them and you're clear."));
    // Turning one of the two into a hand-off is enough to bring back the offer to leave them for
    // tomorrow.
    agent2.kind = LoopKind::handoff;
    coreState(model).setLoops({agent1, agent2});
    EXPECT_EQ(day::endOfDayText(model),
              QStringLiteral("2 things left, about 4 min. Close them, or leave them for tomorrow."));
}

// No editing id is set here. A card already being sent doesn't count as listed, so the answer is
// false until an open card joins it.
TEST_F(DayTexts, ItemsBeingSentLeaveNothingElseToDo) {
    Loop sending = test::loop("s");
    sending.status = LoopStatus::sending;
    coreState(model).setLoops({sending});
    EXPECT_FALSE(sending::editingLoopIsListed(model));
    Loop open = test::loop("o");
    coreState(model).setLoops({sending, open});
    EXPECT_TRUE(sending::editingLoopIsListed(model));
}

} // namespace
