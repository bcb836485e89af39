/*
 * Runs a refresh of the context index over a prepared model and checks what it stores for cards,
 * people, Slack members and recordings, and how meetings find their calendar events. A test fills
 * the model parts first, because the refresh works from what they hold, then calls pass() and
 * looks at the store or at the index's own records, such as learned and meetingLinks. Other tests
 * call calendarContextItems, meetingLinks or titlesMatch directly, without a pass.
 */
#include "context/ContextPass.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AppWiring.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "tests/context/IndexedModel.h"
#include "tests/support/LoopFixtures.h"

#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::finish;

// The fixed moment the tests count from. Offsets are in seconds, so kTen + 7200 is two hours
// later.
const Timestamp kTen = Timestamp::fromUnixSeconds(1.7e9);

// Takes the length in minutes and turns it into seconds: 30 gives an end 1800 seconds after the
// start.
Meeting event(QString id, QString title, Timestamp start, double minutes, std::optional<QString> uid = std::nullopt) {
    Meeting m;
    m.id = std::move(id);
    m.title = std::move(title);
    m.start = start;
    m.end = start + minutes * 60;
    m.uid = std::move(uid);
    return m;
}

class ContextPassTest : public test::IndexedModel {
  protected:
    void SetUp() override {
        IndexedModel::SetUp();
        index_->running = true;
        // The lambda reads records_ when the refresh asks for it, so a test can fill the list
        // after SetUp and before pass().
        index_->meetingRecords = [this]() -> QCoro::Task<std::vector<StampedMeetingRecord>> {
            co_return std::vector<StampedMeetingRecord>(records_.begin(), records_.end());
        };
        // Pins the present to an hour after kTen, so that ages such as "ended a day ago" don't
        // depend on when the test runs.
        coreState(*model_).exactNow = kTen + 3600;
    }
    void pass() { finish(context::refreshContextIndex(*model_)); }
    // Gives an empty string when no row has the key, so a contains check on a missing item fails
    // as an ordinary expectation.
    QString keywordsOf(const QString& key) {
        return finish(store_->read<QString>({}, [key](ContextDatabase& db) {
            QString out;
            db.rows("SELECT keywords FROM item WHERE key = ?1", {key},
                    [&](sqlite3_stmt* s) { out = ContextDatabase::text(s, 0); });
            return out;
        }));
    }
    std::vector<MeetingRecord> records_;
};

// Three refreshes count as two passes: the second finds the same loops as the first and is
// skipped, while the third sees the added card.
TEST_F(ContextPassTest, ARefreshWithNothingNewIsSkipped) {
    coreState(*model_).setLoops({test::loop(QStringLiteral("a"))});
    pass();
    pass();
    EXPECT_EQ(index_->passesMade, 1);
    EXPECT_TRUE(holds(QStringLiteral("card:a")));
    coreState(*model_).setLoops({test::loop(QStringLiteral("a")), test::loop(QStringLiteral("b"))});
    pass();
    EXPECT_EQ(index_->passesMade, 2);
    EXPECT_TRUE(holds(QStringLiteral("card:b")));
}

TEST_F(ContextPassTest, ClosedCardsComeFromTheLogWithTheirLatestSentence) {
    // Two log lines can belong to one card, so the line's id joins the card's id and the title to
    // stay unique. It has to be built before the title is moved from.
    const auto closed = [](const QString& id, Activity::Kind kind, Timestamp at, QString title) {
        Activity a;
        a.id = id + title;
        a.kind = kind;
        a.at = at;
        a.title = std::move(title);
        a.counterpart = QStringLiteral("Ann");
        a.card = test::loop(id);
        return a;
    };
    // The card "twice" has two lines, and its item must carry the sentence of the one at kTen + 2.
    // Snoozing doesn't close a card, so "snoozed" gets no item from the log. "live" was dismissed
    // but is still in the loops, and the list outweighs the log.
    listState(*model_).setActivity(
        {closed(QStringLiteral("twice"), Activity::Kind::replied, kTen + 2, QStringLiteral("later")),
         closed(QStringLiteral("twice"), Activity::Kind::markedDone, kTen + 1, QStringLiteral("earlier")),
         closed(QStringLiteral("snoozed"), Activity::Kind::snoozed, kTen, QStringLiteral("s")),
         closed(QStringLiteral("live"), Activity::Kind::dismissed, kTen, QStringLiteral("d"))});
    coreState(*model_).setLoops({test::loop(QStringLiteral("live"))});
    pass();
    const QString twice = keywordsOf(QStringLiteral("card:twice"));
    EXPECT_TRUE(twice.contains(QStringLiteral("done")));
    Activity later = listState(*model_).activity()[0];
    EXPECT_TRUE(twice.contains(later.sentence())) << twice.toStdString();
    EXPECT_FALSE(holds(QStringLiteral("card:snoozed")));
    // The card still on the list is indexed as it is there: open, no line.
    EXPECT_TRUE(keywordsOf(QStringLiteral("card:live")).contains(QStringLiteral("open")));
}

// The index remembers the member as "slack:U1", while the identity table holds the key with the
// workspace in it, "slack:TSAMPLE:U1". The count of one shows that the member was stored without a
// duplicate.
TEST_F(ContextPassTest, SlackMembersOfTheSampleWorkspaceAreLearnedOnce) {
    index_->includeSamples = true;
    sourcesState(*model_).slackEmails = {{QStringLiteral("U1"), QStringLiteral("bo@example.com")}};
    sourcesState(*model_).slackNames = {{QStringLiteral("U1"), QStringLiteral("Bo")}};
    pass();
    EXPECT_TRUE(index_->learned.count(QStringLiteral("slack:U1")));
    EXPECT_EQ(count("SELECT count(*) FROM identity WHERE key = 'slack:TSAMPLE:U1'"), 1);
}

TEST_F(ContextPassTest, PeopleAreLearnedByCompanyThenAddressThenName) {
    const AppWiring before = appWiring();
    AppWiring wiring = before;
    wiring.knownPeople = [](const AppModel&) {
        return std::vector<Person>{{QStringLiteral("Ann"), QStringLiteral("ann@acme.com"), QStringLiteral("acme.com")},
                                   {QStringLiteral("Bo"), QStringLiteral("Bo@X.com"), std::nullopt},
                                   {QStringLiteral("Cy Lee"), std::nullopt, std::nullopt}};
    };
    setAppWiring(wiring);
    pass();
    // The old wiring is put back before the expectation, so that the replaced people list doesn't
    // reach later tests.
    setAppWiring(before);
    // Each person is remembered under one key. Ann has both a company and an address, and the
    // company wins; Bo has only an address, which is lower-cased; Cy has neither and goes by name.
    EXPECT_EQ(index_->learned, (std::set<QString>{QStringLiteral("org:acme.com"), QStringLiteral("bo@x.com"),
                                                  QStringLiteral("name:cy lee")}));
}

TEST_F(ContextPassTest, AnEventListedTwiceIsIndexedOnceUnderTheFirstAccount) {
    const Meeting shared = event(QStringLiteral("e1"), QStringLiteral("Plan"), kTen, 30, QStringLiteral("uid-1"));
    dayState(*model_).meetingsByAccount = {{QStringLiteral("b@x.com"), {shared}},
                                           {QStringLiteral("a@x.com"), {shared}}};
    dayState(*model_).weekMeetingsByAccount = {{QStringLiteral("a@x.com"), {shared}}};
    Meeting demo = event(QStringLiteral("demo-1"), QStringLiteral("Demo"), kTen, 30);
    coreState(*model_).setMeetings({shared, demo});
    const std::vector<ContextItem> items = context::calendarContextItems(*model_);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].key, QStringLiteral("cal:a@x.com:e1"));
    index_->includeSamples = true;
    // Asserts the size first, because the next line reads the second element.
    ASSERT_EQ(context::calendarContextItems(*model_).size(), 2u);
    EXPECT_EQ(context::calendarContextItems(*model_)[1].key, QStringLiteral("cal:you@example.com:demo-1"));
}

TEST_F(ContextPassTest, ARecordingIsLinkedToTheEventOfItsTimeAndTitle) {
    coreState(*model_).setMeetings({event(QStringLiteral("e1"), QStringLiteral("Weekly planning"), kTen, 30),
                                    event(QStringLiteral("e2"), QStringLiteral("Lunch"), kTen + 7200, 60)});
    MeetingRecord record;
    record.id = QStringLiteral("r1");
    record.title = QStringLiteral("Weekly planning");
    record.start = kTen;
    record.end = kTen + 45 * 60;
    records_ = {record};
    pass();
    EXPECT_EQ(index_->meetingLinks[QStringLiteral("meeting:r1")],
              TextList{QStringLiteral("cal:you@example.com:e1")});
}

// No calendar item is in the store, so both cases find nothing. The meeting that ended one day ago
// is not remembered and can be matched again later; the one that ended three days ago is past the
// two days, and its empty result is kept.
TEST_F(ContextPassTest, AnUnmatchedMeetingIsRememberedEmptyOnlyTwoDaysAfterItEnded) {
    struct Case {
        double endedAgo;
        bool remembered;
    };
    for (const Case c : {Case{86400, false}, Case{3 * 86400, true}}) {
        SCOPED_TRACE(c.endedAgo);
        index_->meetingLinks.clear();
        const Timestamp end = coreState(*model_).exactNow - c.endedAgo;
        const TextList links = finish(context::meetingLinks(*model_, QStringLiteral("meeting:x"), QStringLiteral("Gone"),
                                                            end - 1800, end, {ContextItem::Source::calendar}, store_));
        EXPECT_TRUE(links.empty());
        // Asks whether the key is present, because a remembered empty list and no entry at all are
        // different outcomes. Reading with operator[] would itself create the entry.
        EXPECT_EQ(index_->meetingLinks.count(QStringLiteral("meeting:x")) == 1, c.remembered);
    }
}

// Without a title match a meeting takes the one calendar event of its time;
// an item without an end counts by when it starts.
TEST_F(ContextPassTest, AMeetingWithoutATitleMatchTakesTheOneEventOfItsTime) {
    // The source has to be set, because the lookups below ask for calendar items only.
    const auto calendar = [](const char* key, const char* title, Timestamp at, std::optional<Timestamp> end) {
        ContextItem item = test::item(QString::fromLatin1(key), QString::fromLatin1(title));
        item.source = ContextItem::Source::calendar;
        item.at = at;
        item.end = end;
        return item;
    };
    // Counted from kTen, the standup covers 0 to 1800 seconds and the review 900 to 3600, so they
    // overlap between 900 and 1800. Lunch has only a start, at 7200.
    finish(store_->write({calendar("cal:a:standup", "Standup", kTen, kTen + 1800),
                          calendar("cal:a:review", "Design review", kTen + 900, kTen + 3600),
                          calendar("cal:a:lunch", "Lunch", kTen + 7200, std::nullopt)}));
    struct Case {
        const char* what;
        std::optional<Timestamp> start;
        Timestamp end;
        TextList links;
    };
    // From 1900 to 3000 only the review is on, since the standup ended at 1800. From 600 to 1200
    // both are, and with no title to decide, no link is made. A meeting known only by its end at
    // 7800 is 600 seconds from the start of lunch and takes it; at 9000 it is 1800 seconds away
    // and doesn't.
    const Case cases[] = {
        {"overlaps one event", kTen + 1900, kTen + 3000, {QStringLiteral("cal:a:review")}},
        {"overlaps two events", kTen + 600, kTen + 1200, {}},
        {"no start, ends near an event without an end", std::nullopt, kTen + 7800, {QStringLiteral("cal:a:lunch")}},
        {"no start, ends far from every event", std::nullopt, kTen + 9000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case asks for the same key, so links remembered for one case must be gone before
        // the next is matched.
        index_->meetingLinks.clear();
        EXPECT_EQ(finish(context::meetingLinks(*model_, QStringLiteral("meeting:x"), QStringLiteral("Unrelated"),
                                               c.start, c.end, {ContextItem::Source::calendar}, store_)),
                  c.links);
    }
}

// Case and spacing don't matter, and a title matches when all its terms occur in the other, as
// "Planning" does in "Weekly planning sync". Sharing some terms is not enough: "a b c d" and "a b
// x y" have two of four in common and don't match. An empty title matches nothing here.
TEST(ContextTitlesTest, TitlesMatchByTheirTerms) {
    struct Case {
        const char* a;
        const char* b;
        bool match;
    };
    for (const Case c : {Case{"Weekly planning", "weekly  PLANNING", true}, Case{"Planning", "Weekly planning sync", true},
                         Case{"Acme review call", "Acme review", true}, Case{"Acme call", "Budget review", false},
                         Case{"", "Budget", false}, Case{"a b c d", "a b x y", false}}) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(context::titlesMatch(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.match);
    }
}

} // namespace
} // namespace brx
