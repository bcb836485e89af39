// The palette's rows for a query: the order of the sections, which action
// and setup rows show, people who lead, meetings about to start, put-off
// items, the example lines; and the list model that follows the rows by id.

#include "capture/PaletteQuery.h"
#include "day/BookPages.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "meetings/MeetingStore.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/PromiseLens.h"
#include "tests/capture/PaletteDay.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::capture::palette_query_test {
namespace {

using test::q;
using Group = PaletteItem::Group;

const Timestamp kNow = test::paletteDay(10);

// Keeps the order of the rows; with `only` set, rows of other groups are skipped.
QStringList titles(const std::vector<PaletteItem>& rows, std::optional<Group> only = std::nullopt) {
    QStringList out;
    for (const PaletteItem& row : rows)
        if (!only || row.group == *only) out << row.title;
    return out;
}

// Gives -1 when the group has no row. That is less than any real place, so comparing two places
// means something only when both rows exist.
qsizetype firstOf(const std::vector<PaletteItem>& rows, Group group) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].group == group) return qsizetype(i);
    return -1;
}

// Written in the order the palette lists them, because some tests compare the whole list and not
// just its contents.
const QStringList kSetups{q("Set up Gmail"), q("Set up Slack"), q("Set up Linear"), q("Connect GitHub")};

// Keeps its own list of loops, since `setLoops` is given the whole list each time one is added.
struct QueryWorld : test::PaletteWorld {
    std::vector<Loop> loops;

    // The reference points into the vector, so it may dangle after the next `add`.
    Loop& add(Loop loop) {
        loops.push_back(std::move(loop));
        coreState(model).setLoops(loops);
        return loops.back();
    }
    // `count` open replies from the person.
    void replies(const char* name, const char* email, int count) {
        for (int i = 0; i < count; ++i) {
            // Ids are the address and a number, so a second call needs another address to avoid
            // repeating them. The rank rises a little with each item.
            Loop l = test::rankedReply(q(email) + QString::number(i), 0.5 + 0.01 * i);
            l.counterpart = q(name);
            l.counterpartEmail = q(email);
            l.title = q("Quarterly numbers ") + QString::number(i) + q(" from ") + q(email);
            add(std::move(l));
        }
    }
    void demo(bool on) {
        Preferences prefs = coreState(model).prefs();
        prefs.demoMode = on;
        coreState(model).setPrefs(prefs);
    }
    // A stored token is all it takes for the palette to treat GitHub as connected.
    void connectGitHub() { sourcesState(model).setSecrets({{q("github_token"), q("token")}}); }
    std::vector<PaletteItem> rows(const char* query) { return paletteItems(model, q(query)); }
};

// The tab and the em space, U+2003, cut words just as a plain space does; a query of white space
// alone has no words.
TEST(PaletteQuery, WordsAreLowerCasedAndCutAtAnyWhiteSpace) {
    EXPECT_EQ(queryWords(q("  Ann\tLEE\u2003deck ")), (QStringList{q("ann"), q("lee"), q("deck")}));
    EXPECT_TRUE(queryWords(q(" \n ")).isEmpty());
}

// Demo mode still shows the setup rows but moves them to the end. One connected source removes all
// four, the rows for the other sources included.
TEST(PaletteQuery, AnEmptyQueryPutsSetupFirstOnlyOutsideDemoWithNothingConnected) {
    const struct {
        const char* what;
        bool demo;
        bool connected;
        bool setupFirst;
        bool setupShown;
    } cases[] = {
        {"nothing connected", false, false, true, true},
        {"demo mode", true, false, false, true},
        {"GitHub connected", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QueryWorld w;
        w.demo(c.demo);
        if (c.connected) w.connectGitHub();
        const QStringList actions = titles(w.rows(""), Group::actions);
        ASSERT_TRUE(actions.contains(q("Open Settings")));
        ASSERT_TRUE(actions.contains(q("Start wind-down")));
        // With GitHub connected no setup row is expected, so the loop below checks that each of
        // the four is absent.
        const QStringList setups = c.connected ? QStringList{} : kSetups;
        for (const QString& setup : kSetups)
            EXPECT_EQ(actions.contains(setup), c.setupShown && setups.contains(setup)) << setup.toStdString();
        if (!c.setupShown) continue;
        if (c.setupFirst)
            EXPECT_EQ(actions.mid(0, 4), kSetups);
        else
            EXPECT_EQ(actions.mid(actions.size() - 4), kSetups);
    }
}

// Matching is by substring, so "wind" also finds "Open in a window". Setup rows answer to more
// than their titles: "set up" finds "Connect GitHub" as well.
TEST(PaletteQuery, TypedWordsMatchActionTitlesAndSetupMatchingWords) {
    const struct {
        const char* query;
        QStringList actions;
    } cases[] = {
        {"github", {q("Connect GitHub")}},
        {"set up", kSetups},
        {"settings", {q("Open Settings")}},
        {"setting", {q("Open Settings")}},
        {"wind-down", {q("Start wind-down")}},
        {"wind", {q("Start wind-down"), q("Open in a window")}},
        {"zebra", {}},
    };
    QueryWorld w;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(titles(w.rows(c.query), Group::actions), c.actions);
    }
}

TEST(PaletteQuery, TheDaysOverrideDecidesBetweenWindDownAndBackToToday) {
    const struct {
        const char* what;
        // Empty means that the clock decides: at 23:00 the day counts as wound down. A set value
        // wins over the hour in both directions.
        std::optional<bool> override;
        int hour;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {"kept open after wind-down time", false, 23, {q("Start wind-down")},
         {q("Back to today"), q("Leave the rest for tomorrow")}},
        {"wound down early, items left", true, 10, {q("Back to today"), q("Leave the rest for tomorrow")},
         {q("Start wind-down")}},
        {"no override, late", std::nullopt, 23, {q("Back to today")}, {q("Start wind-down")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QueryWorld w;
        // One open item, so that there is a rest to leave for tomorrow.
        w.replies("Ann Lee", "ann@x.com", 1);
        test::setNow(w.model, test::paletteDay(c.hour));
        if (c.override) {
            dayState(w.model).setShutdownOverride(*c.override);
            // The override is stored with the day it was made for. The day is read from the
            // model's clock, so the clock is moved first.
            dayState(w.model).setShutdownOverrideDay(
                Calendar::current().dayNumber(coreState(w.model).exactNow));
        }
        const QStringList actions = titles(w.rows(""), Group::actions);
        for (const QString& title : c.shown)
            EXPECT_TRUE(actions.contains(title)) << title.toStdString();
        for (const QString& title : c.hidden)
            EXPECT_FALSE(actions.contains(title)) << title.toStdString();
    }
}

// Leading takes both at least five open things and a match on the name. "ann@x" matches only the
// address, so the person is found but stays below the items, as does someone with four.
TEST(PaletteQuery, APersonWithFiveOpenThingsLeadsWhenTheNameIsTyped) {
    const struct {
        const char* what;
        int open;
        const char* query;
        bool leads;
    } cases[] = {
        {"five, name typed", 5, "ann", true},
        {"five, found by the address only", 5, "ann@x", false},
        {"four, name typed", 4, "ann", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QueryWorld w;
        w.replies("Ann Lee", "ann@x.com", c.open);
        const std::vector<PaletteItem> rows = w.rows(c.query);
        const qsizetype person = firstOf(rows, Group::people);
        const qsizetype hits = firstOf(rows, Group::open);
        // Both places must be real before they are compared, since a missing group would give -1.
        ASSERT_GE(person, 0);
        ASSERT_GE(hits, 0);
        EXPECT_EQ(rows[std::size_t(person)].leads, c.leads);
        EXPECT_EQ(person < hits, c.leads);
        // The count covers every open item from that person, whether or not the row leads.
        EXPECT_EQ(rows[std::size_t(person)].subtitle, q("You owe ") + QString::number(c.open));
    }
}

// A meeting with someone in it, as the meetings home lists them.
Meeting meetingWithAna(const QString& title, Timestamp start) {
    // Lasts half an hour, so one that began ten minutes ago is still running and one that began an
    // hour ago is over.
    Meeting m = test::halfHourMeeting(title, start);
    m.attendees = {Meeting::Attendee{.name = q("Ana"), .email = q("ana@example.com")}};
    return m;
}

// The limit is strict: 59 minutes away comes before the items, 60 does not. A meeting already
// under way, here begun ten minutes ago, counts as near too.
TEST(PaletteQuery, AMeetingUnderAnHourAwayComesBeforeTheItems) {
    const struct {
        double minutes;
        bool before;
    } cases[] = {{59, true}, {60, false}, {-10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        QueryWorld w;
        Loop item = test::rankedReply(q("r1"));
        item.title = q("Budget for the offsite");
        w.add(item);
        // Times are in seconds, so the minutes are multiplied by 60; a negative value puts the
        // start in the past.
        Meeting budget = meetingWithAna(q("Budget review"), kNow + c.minutes * 60);
        budget.id = q("m1");
        coreState(w.model).setMeetings({budget});
        const std::vector<PaletteItem> rows = w.rows("budget");
        const qsizetype meeting = firstOf(rows, Group::calendar);
        ASSERT_GE(meeting, 0);
        EXPECT_EQ(meeting < firstOf(rows, Group::open), c.before);
    }
}

TEST(PaletteQuery, AJoinRowStandsForTheMeetingItJoins) {
    QueryWorld w;
    std::vector<Meeting> meetings;
    // Both meetings start in ten minutes and have a link, so only their order decides which one
    // gets the join row.
    for (const char* id : {"m1", "m2"}) {
        Meeting m = meetingWithAna(q("Standup ") + q(id), kNow + 10 * 60);
        m.id = q(id);
        m.joinURL = Url{q("https://meet.example.com/") + q(id)};
        meetings.push_back(m);
    }
    coreState(w.model).setMeetings(meetings);
    const std::vector<PaletteItem> rows = w.rows("standup");
    // One join row, for the first joinable meeting; that meeting's own row
    // then comes after the items, the other one before them.
    const QStringList joins = titles(rows, Group::actions).filter(q("Join "));
    EXPECT_EQ(joins, QStringList{q("Join Standup m1")});
    EXPECT_EQ(titles(rows, Group::calendar), (QStringList{q("Standup m2"), q("Standup m1")}));

    // The palette finds the meetings the meetings home lists: one with
    // nobody else in it, or one that has ended, is not among them.
    Meeting alone = test::halfHourMeeting(q("Standup alone"), kNow + 10 * 60);
    // This one fails for want of other people and the next because it ended at 9:30, half an hour
    // before the clock's time. The expected rows therefore stay as they were.
    alone.id = q("m3");
    Meeting over = meetingWithAna(q("Standup over"), kNow - 3600);
    over.id = q("m4");
    meetings.push_back(alone);
    meetings.push_back(over);
    coreState(w.model).setMeetings(meetings);
    EXPECT_EQ(titles(w.rows("standup"), Group::calendar), (QStringList{q("Standup m2"), q("Standup m1")}));
}

// The titles lack the word "later"; it is the heading of the group that finds both items. A query
// of several words needs them all, and an empty one shows nothing put off.
TEST(PaletteQuery, LaterFindsEveryPutOffItem) {
    QueryWorld w;
    for (const char* id : {"s1", "s2"}) {
        Loop l = test::rankedReply(q(id));
        l.title = q("Invoice ") + q(id);
        l.snoozedUntil = kNow + 86400;
        w.add(l);
    }
    EXPECT_EQ(titles(w.rows("later"), Group::snoozed).size(), 2);
    EXPECT_EQ(titles(w.rows("invoice s2"), Group::snoozed).size(), 1);
    EXPECT_EQ(firstOf(w.rows(""), Group::snoozed), -1);
}

// All seven titles contain "Quarterly", so a typed word shows that the limit of five holds for the
// empty query only.
TEST(PaletteQuery, WithoutWordsOnlyTheFirstFiveItemsShow) {
    QueryWorld w;
    w.replies("Bo Chen", "bo@x.com", 7);
    EXPECT_EQ(titles(w.rows(""), Group::open).size(), 5);
    EXPECT_EQ(titles(w.rows("quarterly"), Group::open).size(), 7);
}

TEST(PaletteQuery, HistoryIsFoundNewestFirstAtMostFour) {
    QueryWorld w;
    std::vector<Activity> log;
    for (int i = 0; i < 6; ++i) {
        Activity a;
        a.id = q("a") + QString::number(i);
        // Entry 0 lies six hours back and entry 5 one hour, so the log runs oldest first and the
        // result has to turn it round. Of the six, 5 down to 2 fit the limit.
        a.at = kNow - 3600.0 * (6 - i);
        a.kind = Activity::Kind::replied;
        a.counterpart = q("Ann Lee");
        a.title = q("Deck ") + QString::number(i);
        log.push_back(a);
    }
    listState(w.model).setActivity(log);
    EXPECT_EQ(titles(w.rows("deck"), Group::closed),
              (QStringList{q("Deck 5"), q("Deck 4"), q("Deck 3"), q("Deck 2")}));
    EXPECT_TRUE(titles(w.rows(""), Group::closed).isEmpty());
}

// Entries of one moment are listed as the day book's search lists them: in
// the order the log holds them.
TEST(PaletteQuery, HistoryOfOneMomentIsListedAsTheBookListsIt) {
    QueryWorld w;
    std::vector<Activity> log;
    // "Deck early" stands first in the log but is the oldest, so it must end up last. The three of
    // one moment must keep their order, which simply reading the log backwards would reverse.
    for (const auto& [title, at] : {std::pair{"Deck early", kNow - 7200.0}, std::pair{"Deck one", kNow - 3600.0},
                                    std::pair{"Deck two", kNow - 3600.0}, std::pair{"Deck three", kNow - 3600.0}}) {
        Activity a;
        a.id = q(title);
        a.at = at;
        a.kind = Activity::Kind::replied;
        a.counterpart = q("Ann Lee");
        a.title = q(title);
        log.push_back(a);
    }
    listState(w.model).setActivity(log);
    const QStringList expected{q("Deck one"), q("Deck two"), q("Deck three"), q("Deck early")};
    EXPECT_EQ(titles(w.rows("deck"), Group::closed), expected);
    QStringList book;
    // Runs the day book's own search over the same log, so a change to either order alone breaks
    // the test.
    for (const day::dayBook::Found& found : day::dayBook::search(q("deck"), log, Calendar::current()))
        for (const Activity& entry : found.entries) book << entry.title;
    EXPECT_EQ(book, expected);
}

// With nobody known, the examples name no one. One open reply is enough to bring in Ann by her
// first name, and one item of source `added` ends the examples.
TEST(PaletteQuery, AskExamplesNameTheFirstKnownPersonUntilTheUserAddsSomething) {
    QueryWorld w;
    EXPECT_EQ(askExamples(w.model), (QStringList{q("dentist Thursday at 3"), q("gym 3 times this week")}));
    w.replies("Ann Lee", "ann@x.com", 1);
    EXPECT_EQ(askExamples(w.model).value(0), q("when Ann replies, ask about pricing"));
    w.add(test::loop(q("added:1"), Loop::Kind::promise, Loop::Source::added));
    EXPECT_TRUE(askExamples(w.model).isEmpty());
}

// ---- The list model

class StoredRecords : public meetings::MeetingRecordSource {
  public:
    // The words searched for later, "offsite costs", occur only in what was said and not in the
    // title, so finding this record shows that the spoken text is searched.
    std::vector<MeetingRecord> readAll() override {
        MeetingRecord r;
        r.id = q("rec1");
        r.title = q("Budget sync");
        r.start = kNow - 86400;
        r.end = kNow - 86400 + 1800;
        r.turns = {MeetingTurn{MeetingSpeaker::them, 0, 5, q("The offsite costs too much")}};
        return {r};
    }
};

TEST(PaletteQueryModel, RowsFollowByIdOncePerTurnAndTheHighlightResetsOnANewQuery) {
    QueryWorld w;
    w.replies("Ann Lee", "ann@x.com", 3);
    PaletteQuery rows(w.model, nullptr);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy runs(&rows, &PaletteQuery::rowsRebuilt);
    // More than three rows are needed for place 3, selected next, to exist.
    ASSERT_GT(rows.rowCount(), 3);

    rows.setSelection(3);
    EXPECT_EQ(rows.selection(), 3);
    // A place past the end is brought back to the last row.
    rows.setSelection(999);
    EXPECT_EQ(rows.selection(), rows.rowCount() - 1);

    rows.setQuery(q("q"));
    rows.setQuery(q("qu"));
    rows.setQuery(q("quarterly"));
    // The highlight goes back to the top as soon as the query changes, before the rows are
    // rebuilt.
    EXPECT_EQ(rows.selection(), 0);
    QCoreApplication::processEvents();
    // Three queries set in one turn of the event loop lead to a single rebuild, for the last of
    // them.
    EXPECT_EQ(runs.count(), 1);
    EXPECT_EQ(titles(rows.items(), Group::open).size(), 3);

    // A kept row keeps its place in the model; the highlight follows the
    // rows that are there.
    rows.setSelection(2);
    const QString held = rows.selectedItem()->id();
    // A second address gives the new item an id of its own. Nothing is typed here: the change in
    // the model alone must bring the second rebuild.
    w.replies("Ann Lee", "ann2@x.com", 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs.count(), 2);
    EXPECT_EQ(titles(rows.items(), Group::open).size(), 4);
    // Rows come and go one by one; a reset would make an attached view lose its state.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(std::ranges::any_of(rows.items(), [&](const PaletteItem& i) { return i.id() == held; }));

    rows.setQuery(q("zzzz"));
    // Does the waiting rebuild at once, without a turn of the event loop.
    rows.settle();
    EXPECT_EQ(rows.rowCount(), 0);
    // The selection is 0 for an empty list as well, so `selectedItem` is what tells whether there
    // is a row.
    EXPECT_EQ(rows.selection(), 0);
    EXPECT_FALSE(rows.selectedItem());
}

TEST(PaletteQueryModel, ACardThatChangesIsFoundByItsNewWordsOnTheNextKeystroke) {
    QueryWorld w;
    w.replies("Ann Lee", "ann@x.com", 2);
    PaletteQuery rows(w.model, nullptr);
    QCoreApplication::processEvents();
    // Both cards are found by their old titles first, so any search text kept for them is in use
    // before one changes.
    rows.setQuery(q("quarterly"));
    rows.settle();
    ASSERT_EQ(titles(rows.items(), Group::open).size(), 2);
    // Edits the card in the model; the fixture's own `loops` keeps the old title, so an `add`
    // after this would bring it back.
    changeLoop(w.model, w.loops[0].id, [](Loop& l) {
        l.title = q("Budget review");
        l.draft = q("I will send the forecast on Friday.");
    });
    QCoreApplication::processEvents();
    // A shorter form of the same word still fits the old title, so two hits here would mean that
    // outdated text was searched.
    rows.setQuery(q("quarterl"));
    rows.settle();
    EXPECT_EQ(titles(rows.items(), Group::open).size(), 1);
    // This word occurs in the draft and not in the title, which is why the subtitle has to quote
    // the draft.
    rows.setQuery(q("forecast"));
    rows.settle();
    ASSERT_EQ(titles(rows.items(), Group::open), QStringList{q("Budget review")});
    const auto hit = std::ranges::find(rows.items(), Group::open, &PaletteItem::group);
    EXPECT_TRUE(hit->subtitle.value_or(QString()).endsWith(q("Draft: I will send the forecast on Friday.")));
}

TEST(PaletteQueryModel, RecordedMeetingsComeFromTheStoreOnceItAnswers) {
    QueryWorld w;
    // Declared before the palette, which is given a pointer to it, so that the store is destroyed
    // after it.
    meetings::MeetingStore store(std::make_unique<StoredRecords>());
    PaletteQuery rows(w.model, &store);
    rows.setQuery(q("offsite costs"));
    rows.settle();
    // Settling rebuilds the rows without waiting for the store, so no recorded meeting can be
    // there yet.
    EXPECT_EQ(firstOf(rows.items(), Group::meetings), -1);
    ASSERT_TRUE(test::spinUntil([&] { return firstOf(rows.items(), Group::meetings) >= 0; }));
    EXPECT_EQ(titles(rows.items(), Group::meetings), QStringList{q("Budget sync")});
    // Other words: the old answer is not shown for them, nor theirs (none).
    QSignalSpy runs(&rows, &PaletteQuery::rowsRebuilt);
    // One word fits the record and the other does not, so the record must not be found.
    rows.setQuery(q("offsite nothing"));
    rows.settle();
    EXPECT_EQ(firstOf(rows.items(), Group::meetings), -1);
    // Waits for a rebuild beyond the one from settling, so that the last check is made after the
    // store has answered for the new words and not before.
    ASSERT_TRUE(test::spinUntil([&] { return runs.count() >= 2; }));
    EXPECT_EQ(firstOf(rows.items(), Group::meetings), -1);
}

} // namespace
} // namespace brx::capture::palette_query_test
