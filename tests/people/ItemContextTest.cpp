/*
 * Checks what can be said about an item: where it came from, who speaks in its meeting notes, and
 * which other items and past replies involve the same person. Tests that use the model first put
 * loops, meetings or activity into its state and then call the function that reads them back.
 * Earlier exchanges take two steps: earlierExchanges picks the rows, then earlierSections groups
 * them and uses the count from otherOpenCount to word what was left out. One form of
 * earlierExchanges reads the model; the other takes its lists as arguments, so limits and filters
 * can be tested alone.
 */
#include "people/ItemContext.h"
#include "tests/people/ItemContextFixture.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "list/CardActionHelpers.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QUrl>
#include <QUuid>
#include <functional>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::list {
namespace {

using test::q;

// GoogleTest builds a new fixture for each TEST_F, so loops, meetings and hooks set in one test do
// not reach the next. Tests count their times from the fixture's now, not from the machine's
// clock.
class ItemContextTest : public ItemContextFixture {
  protected:
    // A reply the user sent, `minutes` ago.
    static Activity sentReply(const QString& text, Timestamp at) {
        // The moment is absolute and in seconds, so a caller passes now - 60 for a reply sent a
        // minute ago.
        Activity a;
        // QUuid writes its digits in lower case, while the rows carry them in upper case. Expected
        // row ids therefore go through upperId instead of using this string as it is.
        a.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        a.at = at;
        a.kind = Activity::Kind::replied;
        a.source = Loop::Source::gmail;
        a.counterpart = q("Ann Lee");
        // The prefix is there on purpose: rows made from this entry are expected to show "Budget",
        // without "Re:".
        a.title = q("Re: Budget");
        a.text = text;
        return a;
    }
};

// Gives the row id expected for an activity. Only the UUID is put in upper case; the "activity:"
// prefix stays in lower case, so upper-casing the joined string would not match.
QString upperId(const Activity& a) {
    return q("activity:") + QUuid::fromString(a.id).toString(QUuid::WithoutBraces).toUpper();
}

// --- Where the item came from ---------------------------------------------

TEST_F(ItemContextTest, ItemsThatStandForNoMessageHaveNoSource) {
    // Each case changes one thing in an item that otherwise has a source, so an empty result can
    // only come from that change.
    struct Case {
        const char* name;
        std::function<void(Loop&)> make;
    };
    // The first six cases are told by the prefix of the id, the others by the source, the recap or
    // the connector. The message and the Gmail reference stay in place in all of them and must not
    // bring a source back.
    const Case cases[] = {
        {"no notes", [](Loop& l) { l.id = q("nonotes:k"); }},
        {"update", [](Loop& l) { l.id = q("update:k"); }},
        {"circle back", [](Loop& l) { l.id = q("circleback:k"); }},
        {"quiet", [](Loop& l) { l.id = q("quiet:k"); }},
        {"candidate", [](Loop& l) { l.id = q("candidate:k"); }},
        {"health", [](Loop& l) { l.id = q("health:k"); }},
        {"Claude Code", [](Loop& l) { l.source = Loop::Source::claudeCode; }},
        {"Codex", [](Loop& l) { l.source = Loop::Source::codex; }},
        {"Cursor", [](Loop& l) { l.source = Loop::Source::cursor; }},
        {"recap", [](Loop& l) { l.recap = RecapRef{}; }},
        {"connector",
         [](Loop& l) {
             // The item's source is still Gmail here, so the connector reference alone is enough
             // to leave the source out.
             ConnectorRef c;
             c.name = q("Notion");
             l.connector = c;
         }},
        {"added by the user", [](Loop& l) { l.source = Loop::Source::added; }},
    };
    // This is the control for the loop below. If the plain item had no source either, every case
    // would pass without proving anything, so the test stops here.
    ASSERT_TRUE(itemSource(model, fromAnn(q("g1"))).has_value()) << "the plain item must have a source";
    for (const Case& c : cases) {
        // A new item for each case keeps the changes from adding up.
        Loop l = fromAnn(q("g1"));
        c.make(l);
        EXPECT_EQ(itemSource(model, l), std::nullopt) << c.name;
    }
}

TEST_F(ItemContextTest, MessageSourceSaysWhoWhenWhereAndWhereItOpens) {
    // fromAnn dates the item 5 minutes back by default, which is the 300 seconds here. The words
    // come from the same function and calendar as the machine uses, so the test holds in any time
    // zone.
    const QString when = dayAndTimeWords(now - 300, now, Calendar::current());
    Loop mail = fromAnn(q("g1"));
    const std::optional<ItemSource> fromMail = itemSource(model, mail);
    ASSERT_TRUE(fromMail);
    EXPECT_EQ(fromMail->title, q("Ann Lee"));
    EXPECT_EQ(fromMail->detail, when + q(" \u00B7 Gmail"));
    EXPECT_EQ(fromMail->message, q("Can you send the deck for g1?"));
    EXPECT_EQ(fromMail->open, q("Open in Gmail"));
    EXPECT_TRUE(fromMail->lines.empty());
    // The item does have a title, "Deck for g1", but it is not handed on as the subject of the
    // source.
    EXPECT_EQ(fromMail->subject, std::nullopt);

    // In a follow-up the user wrote the message and waits for an answer, so the source names the
    // user and not the counterpart.
    mail.kind = Loop::Kind::followUp;
    EXPECT_EQ(itemSource(model, mail)->title, q("You"));

    Loop slack = fromAnn(q("s1"));
    slack.source = Loop::Source::slack;
    // The Gmail reference set by fromAnn is emptied so that the item refers to Slack alone.
    slack.gmail = Box<GmailRef>();
    SlackRef ref;
    ref.place = q("#design");
    ref.channel = q("C1");
    ref.ts = q("1.0");
    slack.slack = ref;
    // For Slack the detail ends with the place of the message, here the channel, where mail names
    // the app.
    EXPECT_EQ(itemSource(model, slack)->detail, when + q(" \u00B7 #design"));
}

TEST_F(ItemContextTest, SlackTitleStandsInForAMissingMessageUnlessItIsTheAskLine) {
    // This item is built without fromAnn because it must have no message; only then does the title
    // come into question.
    Loop slack = test::loop(q("s1"), Loop::Kind::reply, Loop::Source::slack);
    slack.counterpart = q("Ann Lee");
    slack.receivedAt = now - 60;
    slack.title = q("Deck review");
    EXPECT_EQ(itemSource(model, slack), std::nullopt) << "the title is already the panel's ask line";

    // A title that differs from the ask line adds something, so it is shown as the message, whole
    // and with both its sentences.
    slack.title = q("Ann Lee asked about the deck. She needs it today.");
    const std::optional<ItemSource> source = itemSource(model, slack);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->message, slack.title);

    // The copy keeps the title that has just worked for Slack and changes only the source, which
    // shows that the source decides.
    Loop mail = slack;
    mail.source = Loop::Source::gmail;
    EXPECT_EQ(itemSource(model, mail), std::nullopt) << "only Slack items fall back on the title";
}

TEST_F(ItemContextTest, MeetingPromiseMatchesTheMeetingWithinAMinute) {
    // The user is Kit, so the notes below hold one line of Ann's and one of the user's own. Both
    // are expected in the source.
    setFirstName(q("Kit"));
    const Timestamp end = now - 2 * 3600;
    const QString notes = q("Ann: I'll send the deck\nKit: Thanks");
    // Without a matching meeting only the day is known, so the time is cut off the end. The cut is
    // made at the last comma, which leaves a comma inside the day's own words alone.
    QString endDay = dayAndTimeWords(end, now, Calendar::current());
    endDay.truncate(endDay.lastIndexOf(q(", ")));
    struct Case {
        const char* name;
        double offset;
        bool inWeek;
        Loop::Source source;
        QString detail;
    };
    // The start lies 30 minutes before the end. A matched meeting is told by its start with the
    // time, an unmatched one by the day of the promise's meetingEnd, so the detail shows which way
    // was taken.
    const Timestamp start = end - 1800;
    const QString startWords = dayAndTimeWords(start, now, Calendar::current());
    // The bound is strict and the same in both directions: ends that differ by 59 seconds match,
    // ends that differ by 60 do not. The cases also switch between the day's meetings and the
    // week's, as a match may come from either.
    const Case cases[] = {
        {"59 s later", 59, false, Loop::Source::calendar, startWords + q(" \u00B7 Meeting notes")},
        {"59 s earlier, in the week", -59, true, Loop::Source::calendar,
         startWords + q(" \u00B7 Meeting notes")},
        {"60 s later", 60, false, Loop::Source::calendar, endDay + q(" \u00B7 Meeting notes")},
        {"60 s earlier", -60, true, Loop::Source::calendar, endDay + q(" \u00B7 Meeting notes")},
        {"from the notes service", 0, false, Loop::Source::granola, startWords + q(" \u00B7 Granola notes")},
    };
    for (const Case& c : cases) {
        Meeting meeting = test::halfHourMeeting(q("Planning"), start);
        // Only the end moves. The start stays where it was, so startWords is right for every case
        // that matches.
        meeting.end = end + c.offset;
        // The meeting goes into one list and the other is emptied. This also removes the meeting
        // of the case before, which could otherwise match.
        coreState(model).setMeetings(c.inWeek ? std::vector<Meeting>{} : std::vector<Meeting>{meeting});
        dayState(model).setWeekMeetings(c.inWeek ? std::vector<Meeting>{meeting} : std::vector<Meeting>{});
        const std::optional<ItemSource> source =
            itemSource(model, meetingPromise(notes, q("Planning"), end, c.source));
        ASSERT_TRUE(source) << c.name;
        EXPECT_EQ(source->title, q("Planning")) << c.name;
        EXPECT_EQ(source->detail, c.detail) << c.name;
        EXPECT_EQ(source->lines.size(), 2u) << c.name;
        // Notes are shown as lines by speaker, so the message stays empty, and there is no
        // original to open.
        EXPECT_EQ(source->message, std::nullopt) << c.name;
        EXPECT_EQ(source->open, std::nullopt) << c.name;
    }

    // The end is exactly that of the promise, so only the title can keep this meeting from
    // matching. The detail then falls back to the day alone.
    Meeting other = test::halfHourMeeting(q("Standup"), start);
    other.end = end;
    coreState(model).setMeetings({other});
    EXPECT_EQ(itemSource(model, meetingPromise(notes, q("Planning"), end))->detail,
              endDay + q(" \u00B7 Meeting notes"))
        << "a meeting of another title is no match";

    EXPECT_EQ(itemSource(model, meetingPromise(q(" \n "), q("Planning"), end)), std::nullopt)
        << "notes without lines give no source";
    Loop fromMail = meetingPromise(notes, q("Planning"), end);
    GmailRef gmail;
    gmail.threadId = q("t");
    fromMail.gmail = gmail;
    EXPECT_TRUE(itemSource(model, fromMail)->lines.empty()) << "a promise found in mail shows its message";
}

// --- Speakers in meeting notes --------------------------------------------

TEST(SpeakerLines, SplitsAtSpeakersAndKeepsTheLastThreeLines) {
    // The last value of a SourceLine tells whether the user is speaking; the name is then replaced
    // by "You". A line without a speaker has no name and keeps its text, label included.
    const SourceLine ann{q("Ann"), q("I'll send the deck"), false};
    const SourceLine you{q("You"), q("Thanks"), true};
    struct Case {
        const char* name;
        QString text;
        std::vector<SourceLine> lines;
    };
    // A name counts at the start of a line or after the end of a sentence, with a space after its
    // colon; four words are too many. Quotation marks around the words are dropped. A speaker left
    // with no words gives no line, while quotation marks without a speaker still give one empty
    // line. When there are more than three lines the first ones go: of One, Two, Three, Ann and
    // Kit, the last three stay.
    const Case cases[] = {
        {"two speakers on one line",
         q("Ann Lee: I'll send the deck. Kit: Thanks"),
         {{q("Ann Lee"), q("I'll send the deck."), false}, you}},
        {"a label is no speaker",
         q("Ann: I'll send the deck\nNote: check budget\r\nKit: Thanks"),
         {ann, {std::nullopt, q("Note: check budget"), false}, you}},
        {"labels of several words, any case",
         q("Action Items: book the room"),
         {{std::nullopt, q("Action Items: book the room"), false}}},
        {"five lines keep the last three",
         q("One\nTwo\n\nThree\nAnn: I'll send the deck\nKit: Thanks"),
         {{std::nullopt, q("Three"), false}, ann, you}},
        {"four lines keep the last three",
         q("Two\nThree\nAnn: I'll send the deck\nKit: Thanks"),
         {{std::nullopt, q("Three"), false}, ann, you}},
        {"quotation marks only", q("\u201C\u201D\""), {{std::nullopt, QString(), false}}},
        {"words before the first speaker",
         q("We agreed. Ann: \u201CI'll send the deck\u201D"),
         {{std::nullopt, q("We agreed."), false}, ann}},
        {"a speaker who says nothing", q("Ann: \u201C\u201D Kit: Thanks"), {you}},
        {"no speaker inside a sentence",
         q("we met at noon: Ann said hi"),
         {{std::nullopt, q("we met at noon: Ann said hi"), false}}},
        {"no speaker without a space after the colon",
         q("Ann:Thanks"),
         {{std::nullopt, q("Ann:Thanks"), false}}},
        {"own name in another case", q("KIT: Sure"), {{q("You"), q("Sure"), true}}},
        {"four words are not a name",
         q("Ann Bea Cy Dee: hello"),
         {{std::nullopt, q("Ann Bea Cy Dee: hello"), false}}},
        {"empty text", QString(), {}},
    };
    // The user's names are passed with spaces around one and with an empty one. "Kit:" and "KIT:"
    // must both match the padded name, and the empty one must not turn lines without a speaker
    // into the user's.
    for (const Case& c : cases)
        EXPECT_EQ(speakerLines(c.text, {q("  Kit "), QString()}), c.lines) << c.name;
}

// --- Earlier exchanges with the same person -------------------------------

TEST_F(ItemContextTest, LimitShowsOneLastOpenItemInsteadOfALinkToIt) {
    struct Case {
        int others;
        std::vector<QString> shown;
        std::optional<QString> more;
    };
    // The limit is 2. With three other items only one would be left over, and the line "+1 more"
    // would take as much room as the item, so the item is shown. With four, two rows are shown and
    // 4 - 2 = 2 are counted.
    const Case cases[] = {
        {0, {}, std::nullopt},
        {1, {q("o1")}, std::nullopt},
        {3, {q("o1"), q("o2"), q("o3")}, std::nullopt},
        {4, {q("o1"), q("o2")}, q("+2 more with Ann")},
    };
    for (const Case& c : cases) {
        const Loop shown = fromAnn(q("shown"), 1);
        std::vector<Loop> loops{shown};
        // The ages are 10, 20, 30 and 40 minutes, so o1 is the newest and the expected order is
        // newest first.
        for (int i = 1; i <= c.others; ++i)
            loops.push_back(fromAnn(q("o") + QString::number(i), 10.0 * i));
        coreState(model).setLoops(loops);
        const std::vector<EarlierExchange> exchanges = earlierExchanges(model, shown, 2);
        std::vector<QString> ids;
        for (const EarlierExchange& e : exchanges)
            ids.push_back(e.id);
        EXPECT_EQ(ids, c.shown) << c.others;
        // The count covers all other open items, whatever the limit, because the "more" words are
        // worked out from it.
        EXPECT_EQ(otherOpenCount(model, shown), c.others);
        const std::vector<EarlierSection> sections =
            earlierSections(exchanges, q("Ann"), otherOpenCount(model, shown));
        // Without rows there is no section at all, so the checks below, which read the first one,
        // must be skipped.
        if (c.shown.empty()) {
            EXPECT_TRUE(sections.empty());
            continue;
        }
        ASSERT_EQ(sections.size(), 1u) << c.others;
        EXPECT_EQ(sections[0].title, q("Also open with Ann"));
        EXPECT_EQ(sections[0].more, c.more) << c.others;
    }
}

// Five items share Ann as counterpart, and only two may be listed. Their order, asked before
// promised, follows from their ages of 90 minutes and 3 hours.
TEST_F(ItemContextTest, OpenItemRowsOpenTheItemAndTellWhenItIsDue) {
    const Loop shown = fromAnn(q("shown"), 1);
    Loop asked = fromAnn(q("asked"), 90);
    asked.kind = Loop::Kind::followUp;
    // The greeting line, the line break and the run of spaces must all be gone from the snippet,
    // which is a single line.
    asked.message = q("Hi Ann,\nAny news   on the\ncontract?");
    Loop promised = fromAnn(q("promised"), 3 * 60);
    promised.kind = Loop::Kind::promise;
    // With no message to quote, the row falls back on the meeting in which the promise was made.
    promised.message = std::nullopt;
    promised.title = q("Send the deck");
    PromiseRef ref;
    ref.meeting = q("Planning");
    ref.meetingEnd = now - 4 * 3600;
    promised.promise = ref;
    // A negative age puts the item 10 minutes after now.
    Loop later = fromAnn(q("later"), -10);
    Loop agent = fromAnn(q("agent"), 20);
    agent.source = Loop::Source::codex;
    coreState(model).setLoops({shown, asked, promised, later, agent});

    const std::vector<EarlierExchange> exchanges = earlierExchanges(model, shown, 5);
    ASSERT_EQ(exchanges.size(), 2u) << "the shown item, a later item and an agent's item are left out";
    EXPECT_EQ(exchanges[0].id, q("asked"));
    EXPECT_EQ(exchanges[0].snippet, q("You: Any news on the contract?"));
    EXPECT_EQ(exchanges[0].opens, PanelTouch::openItem(q("asked")));
    // A follow-up counts in whole days and from one up, so 90 minutes already read "1d". The
    // promise below tells its age in hours from receivedAt, 3 hours ago, and not from the
    // meeting's end 4 hours ago.
    EXPECT_EQ(exchanges[0].openWhen, q("1d"));
    EXPECT_EQ(exchanges[1].id, q("promised"));
    EXPECT_EQ(exchanges[1].snippet, q("From Planning"));
    EXPECT_EQ(exchanges[1].openWhen, q("3h"));
    // The count leaves out the same items as the list; otherwise the words about further items
    // would promise rows that do not exist.
    EXPECT_EQ(otherOpenCount(model, shown), 2);

    // A recap, a blank name and an agent's item have no person to look up. The model still holds
    // Ann's open items, so the empty results come from the shown item itself.
    Loop recap = shown;
    recap.kind = Loop::Kind::recap;
    Loop blank = shown;
    blank.counterpart = q("  ");
    Loop codex = shown;
    codex.source = Loop::Source::codex;
    for (const Loop& l : {recap, blank, codex}) {
        EXPECT_TRUE(earlierExchanges(model, l, 2).empty());
        EXPECT_EQ(otherOpenCount(model, l), 0);
    }
    EXPECT_EQ(itemSource(model, codex), std::nullopt);

    // A promise given with due words tells its coming day instead.
    promised.promise->due = q("tomorrow");
    promised.promise->dueDate = now + 86400;
    // The list given to the model earlier holds a copy of the promise, so the new due day counts
    // only once the loops are set again.
    coreState(model).setLoops({shown, promised});
    EXPECT_EQ(earlierExchanges(model, shown, 5).at(0).openWhen, q("Tomorrow"));
}

// The item's earlier exchanges list the open items with the person first,
// then what the user sent them before, from the person's recent history.
TEST_F(ItemContextTest, TheItemsPersonBringsTheirOpenItemsThenThePastActivity) {
    const Loop shown = fromAnn(q("shown"), 1);
    const Loop open = fromAnn(q("open"), 90);
    coreState(model).setLoops({shown, open});
    Activity replied = sentReply(q("Hi Ann,\nSent it over."), now - 600);
    Activity toBob = sentReply(q("Done"), now - 300);
    toBob.counterpart = q("Bob Stone");
    // The newest entry belongs to somebody else and must be passed over without ending the search.
    listState(model).setActivity({toBob, replied});

    const std::vector<EarlierExchange> exchanges = earlierExchanges(model, shown, 4);
    ASSERT_EQ(exchanges.size(), 2u) << "Bob's entry is not Ann's";
    EXPECT_EQ(exchanges[0].id, q("open"));
    EXPECT_EQ(exchanges[1].id, upperId(replied));
    EXPECT_EQ(exchanges[1].snippet, q("You: Sent it over."));
    // The empty openWhen marks a row as past; earlierSections sorts the rows by it.
    EXPECT_FALSE(exchanges[1].openWhen);
    EXPECT_EQ(otherOpenCount(model, shown), 1);
}

TEST_F(ItemContextTest, OpenItemsComeFirstAndPastRepliesFillTheRest) {
    // The open item is 10 hours old and the replies are 1 to 5 minutes old, so sorting by time
    // alone would put it last.
    const std::vector<Loop> items{fromAnn(q("o1"), 600)};
    std::vector<Activity> replies;
    for (int i = 1; i <= 5; ++i)
        replies.push_back(sentReply(q("Reply ") + QString::number(i), now - 60.0 * i));
    // With the limit 2, the open item takes one row and the newest reply the other. The function
    // passed last supplies the words for when an open item is due.
    const std::vector<EarlierExchange> exchanges =
        earlierExchanges(items, replies, q("shown"), now, 2, [](const Loop&) { return q("2h"); });
    ASSERT_EQ(exchanges.size(), 2u);
    EXPECT_EQ(exchanges[0].id, q("o1")) << "an open item leads even when it is older";
    EXPECT_EQ(exchanges[1].id, upperId(replies[0]));
    EXPECT_EQ(exchanges[1].snippet, q("You: Reply 1"));
    EXPECT_EQ(exchanges[1].openWhen, std::nullopt);

    const std::vector<EarlierSection> sections = earlierSections(exchanges, q("Ann"), 1);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].title, q("Also open with Ann"));
    EXPECT_EQ(sections[0].more, std::nullopt);
    EXPECT_EQ(sections[1].title, q("Earlier with Ann"));
    EXPECT_EQ(sections[1].exchanges.size(), 1u);
    // Four replies are left out here, yet nothing is said about them: only open items are counted
    // as "more".
    EXPECT_EQ(sections[1].more, std::nullopt);

    const std::vector<EarlierExchange> none = earlierExchanges(items, replies, q("shown"), now, 0, {});
    ASSERT_EQ(none.size(), 1u) << "with the limit 0 a single open item still shows instead of \"+1 more\"";
    EXPECT_EQ(none[0].id, q("o1"));
    // The exception for a single item holds for open items only, so with the limit 0 past replies
    // stay hidden.
    EXPECT_TRUE(earlierExchanges({}, replies, q("shown"), now, 0, {}).empty());
}

TEST_F(ItemContextTest, PastActivityListsOnlyWhatTheUserSentBeforeNowAboutOtherItems) {
    const Loop shown = fromAnn(q("shown"));
    struct Case {
        const char* name;
        std::function<void(Activity&)> make;
        bool listed;
    };
    // The first case is the unchanged entry, which proves that the entry is listed before the
    // others alter it. The time bound includes now itself and excludes one second later. Text that
    // is empty once the greeting and white space are gone counts as no text.
    const Case cases[] = {
        {"a plain reply", [](Activity&) {}, true},
        {"a nudge", [](Activity& a) { a.kind = Activity::Kind::nudged; }, true},
        {"a sent message", [](Activity& a) { a.kind = Activity::Kind::sent; }, true},
        {"marked done", [](Activity& a) { a.kind = Activity::Kind::markedDone; }, false},
        {"about the shown item", [&](Activity& a) { a.card = shown; }, false},
        {"dated after now", [this](Activity& a) { a.at = now + 1; }, false},
        {"dated now", [this](Activity& a) { a.at = now; }, true},
        {"without text", [](Activity& a) { a.text = std::nullopt; }, false},
        {"only a greeting", [](Activity& a) { a.text = q("Hi Ann,\n  \n"); }, false},
        {"only white space", [](Activity& a) { a.text = q(" \n\t"); }, false},
    };
    for (const Case& c : cases) {
        Activity a = sentReply(q("Sounds good"), now - 60);
        c.make(a);
        // There are no open items and the limit is 4, so an entry can be absent only because it
        // was filtered out.
        const std::vector<EarlierExchange> exchanges = earlierExchanges({}, {a}, shown.id, now, 4, {});
        EXPECT_EQ(exchanges.size(), c.listed ? 1u : 0u) << c.name;
    }
}

TEST_F(ItemContextTest, PastActivityRowsOpenTheirItemOrThreadAndLoseReplyPrefixes) {
    const Loop open = fromAnn(q("open"));
    Loop gone = fromAnn(q("gone"));
    gone.title = q("Old thing");
    gone.message = q("Could you check the old thing?");
    SlackRef slack;
    slack.channel = q("C1");
    slack.ts = q("1.0");
    slack.place = q("#design");
    GmailRef gmail;
    gmail.threadId = q("t1");

    struct Case {
        const char* name;
        std::function<void(Activity&)> make;
        QString title;
        // This is a function because the thread is named by the activity's own id, which is made
        // anew for each case inside the loop.
        std::function<std::optional<PanelTouch>(const Activity&)> opens;
    };
    const Case cases[] = {
        {"card still open",
         [&](Activity& a) {
             // Both a card and a Gmail reference are set, and the card wins while its item is
             // open: the row leads to the item. The title too is the card's and not the activity's
             // "Re: Budget".
             a.card = open;
             a.gmail = gmail;
         },
         q("Deck for open"),
         [](const Activity&) { return std::optional(PanelTouch::openItem(q("open"))); }},
        {"card gone, Gmail",
         [&](Activity& a) {
             // This id is not among the open ones, so the row opens the thread instead. The card
             // still supplies the title.
             a.card = gone;
             a.gmail = gmail;
         },
         q("Old thing"),
         [](const Activity& a) { return std::optional(PanelTouch::openThread(QUuid::fromString(a.id))); }},
        {"no card, Slack", [&](Activity& a) { a.slack = slack; }, q("Budget"),
         [](const Activity& a) { return std::optional(PanelTouch::openThread(QUuid::fromString(a.id))); }},
        {"card gone, no reference", [&](Activity& a) { a.card = gone; }, q("Old thing"),
         [](const Activity&) { return std::optional<PanelTouch>(); }},
        {"Re: Fwd:", [](Activity& a) { a.title = q("Re: Fwd: Budget"); }, q("Budget"),
         [](const Activity&) { return std::optional<PanelTouch>(); }},
        {"AW: SV:", [](Activity& a) { a.title = q("AW: SV: Budget"); }, q("Budget"),
         [](const Activity&) { return std::optional<PanelTouch>(); }},
        {"RE :fwd: Budget", [](Activity& a) { a.title = q("RE :fwd:Budget"); }, q("Budget"),
         [](const Activity&) { return std::optional<PanelTouch>(); }},
        // Only the reply and forward prefixes go: a tag or another word
        // before a colon is part of the title.
        {"[External] tag", [](Activity& a) { a.title = q("[External] Re: Budget"); }, q("[External] Re: Budget"),
         [](const Activity&) { return std::optional<PanelTouch>(); }},
        {"WG: Budget", [](Activity& a) { a.title = q("WG: Budget"); }, q("WG: Budget"),
         [](const Activity&) { return std::optional<PanelTouch>(); }},
    };
    for (const Case& c : cases) {
        Activity a = sentReply(q("Hello Ann!\nDone, see attached."), now - 60);
        c.make(a);
        // The second argument holds the ids of the items still open; it alone separates the card
        // "open" from the card "gone".
        const std::optional<EarlierExchange> row = activityExchange(a, {q("open")});
        ASSERT_TRUE(row) << c.name;
        EXPECT_EQ(row->id, upperId(a)) << c.name;
        EXPECT_EQ(row->title, c.title) << c.name;
        EXPECT_EQ(row->snippet, q("You: Done, see attached.")) << c.name;
        EXPECT_EQ(row->opens, c.opens(a)) << c.name;
        EXPECT_EQ(row->at, a.at) << c.name;
    }
}

TEST(EarlierSections, CountTheOpenItemsNotShown) {
    EarlierExchange open;
    open.id = q("o1");
    open.openWhen = q("Today");
    EarlierExchange past;
    past.id = q("activity:A");
    struct Case {
        std::vector<EarlierExchange> exchanges;
        qsizetype openCount;
        std::vector<QString> titles;
        std::optional<QString> more;
    };
    // One of four open items is shown, so 4 - 1 = 3 are left. When no open item is among the rows
    // there is no section to carry the count, and it is dropped even though it is 3 or 2.
    const Case cases[] = {
        {{open}, 4, {q("Also open with Ann")}, q("+3 more with Ann")},
        {{open}, 1, {q("Also open with Ann")}, std::nullopt},
        {{past}, 3, {q("Earlier with Ann")}, std::nullopt},
        {{}, 2, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<EarlierSection> sections = earlierSections(c.exchanges, q("Ann"), c.openCount);
        std::vector<QString> titles;
        for (const EarlierSection& s : sections)
            titles.push_back(s.title);
        EXPECT_EQ(titles, c.titles) << c.openCount;
        EXPECT_EQ(sections.empty() ? std::nullopt : sections[0].more, c.more) << c.openCount;
    }
}

// --- Opening the original of an activity entry ----------------------------

TEST_F(ItemContextTest, OpenActivityOriginalOpensTheGmailThreadOfThatEntryOnly) {
    std::vector<QUrl> opened;
    // The hook records each address instead of starting a browser, and returns true to report the
    // link as opened.
    openWebLink(model) = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    Activity mail = sentReply(q("Sure"), now - 60);
    GmailRef gmail;
    gmail.threadId = q("18c2f0a1b2c3d4e5");
    mail.gmail = gmail;
    // The place of this entry is a mailbox address. The link has to carry it along with the thread
    // id.
    mail.place = q("kit@acme.com");
    Activity bare = sentReply(q("Sure"), now - 30);
    listState(model).setActivity({bare, mail});

    // The three calls pass an id that no entry has, the null id, and the id of an entry without a
    // Gmail reference.
    openActivityOriginal(model, QUuid::createUuid());
    openActivityOriginal(model, QUuid());
    openActivityOriginal(model, QUuid::fromString(bare.id));
    EXPECT_TRUE(opened.empty()) << "an unknown entry, or one with nothing to open, opens nothing";

    openActivityOriginal(model, QUuid::fromString(mail.id));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), q("https"));
    EXPECT_TRUE(opened[0].toString().contains(q("18c2f0a1b2c3d4e5"))) << opened[0].toString().toStdString();
    // An address may keep its @ sign or have it written as %40, depending on how the link is
    // built, so both forms are accepted.
    EXPECT_TRUE(opened[0].toString().contains(q("kit@acme.com")) ||
                opened[0].toString().contains(q("kit%40acme.com")))
        << opened[0].toString().toStdString();
}

} // namespace
} // namespace brx::list
