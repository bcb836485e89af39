/*
 * Checks how an account's calendar details are read, turned into facts and later retired, using a
 * fake calendar and a model whose clock the tests set. readCalendarDetails fills the
 * calendarDetailsByAccount map of the day state, calendarFacts turns the fresh reads there into
 * facts, and calendarPushFacts returns those facts followed by retirements of ones that are no
 * longer current. What counts as known comes from the calendarIDs and pushed entries of the sync
 * state's graph, and noteCalendarFacts keeps calendarIDs up to date. Many tests enter this path
 * midway by writing the state directly. Sharing consent and source leases decide at each stage
 * which accounts take part.
 */
#include "day/CalendarFacts.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "google/CalendarClient.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Meeting.h"
#include "model/records/SourceLease.h"
#include "service/GraphDevice.h"

#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ServedModel.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::calendar_facts_test {
namespace {

using test::utc;

// Noon leaves room on both sides: a read covering 24 hours either way touches 9, 10 and 11 March,
// which are the days the expected fact ids name.
const Timestamp kNow = utc(2025, 3, 10, 12, 0);

// A calendar whose details read gives `read` (dated at the time asked), or
// fails.
class FakeCalendar : public CalendarClient {
  public:
    QCoro::Task<std::expected<CalendarRead, RequestError>> readCalendar(Timestamp now, Calendar) const override {
        ++reads;
        // The hook runs after the read is counted but before it answers, so a test can change the
        // model while readCalendarDetails is still waiting.
        if (onRead)
            onRead();
        if (fails)
            co_return std::unexpected(RequestError{APIError::of(APIError::Kind::badResponse, QStringLiteral("no"))});
        CalendarRead r = read;
        // Only the copy is dated. The window and the meetings stay those of `read`, however far
        // the test has moved the clock since.
        r.readAt = now;
        co_return r;
    }
    // Mutable because readCalendar is const. Failed reads count as well, since the count goes up
    // before `fails` is looked at.
    mutable int reads = 0;
    bool fails = false;
    CalendarRead read;
    std::function<void()> onRead;
};

// A read at `at` covering its whole window, with one meeting with Ana on the
// read's day.
CalendarRead readAt(Timestamp at) {
    CalendarRead r;
    r.from = at - 86400;
    r.until = at + 86400;
    r.readAt = at;
    r.complete = true;
    Meeting m;
    m.id = QStringLiteral("m");
    m.title = QStringLiteral("Roadmap");
    // For a read at kNow the meeting runs from 11:00 to 11:30, so it is already over and lies well
    // inside 10 March.
    m.start = at - 3600;
    m.end = at - 1800;
    Meeting::Attendee ana;
    ana.name = QStringLiteral("Ana");
    ana.email = QStringLiteral("ana@out.example");
    m.attendees = {ana};
    r.meetings = {m};
    return r;
}

// Two connected accounts, "a@x.com" and "A@x.com.au" (whose address begins
// with the first's), with the list shared and consent at version 7.
struct FactsWorld {
    test::ServedModelWithSecrets w;
    // Must stay declared after `w`: members are initialised in order of declaration, and this
    // reference is taken from it.
    AppModel& model = *w.model;

    FactsWorld() {
        test::setNow(model, kNow);
        sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("a@x.com")),
                                               test::googleAccount(QStringLiteral("A@x.com.au"))});
        test::storeServiceSession(w);
        consent(7);
    }
    // Sets everything sharing depends on in the preferences, so that calls differ in the version
    // alone. A version of nullopt leaves the agreement in place but without a version.
    void consent(std::optional<qint64> version) {
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{1};
            p.demoMode = false;
            p.dataSharingVersion = version;
        });
    }
    // The lease is dated 60 seconds past kNow, not past the model's clock, so a test using it has
    // to ask about a moment near kNow.
    void leaseElsewhere(const QString& address) {
        syncState(model).setSourceLeases({{QStringLiteral("google:") + address,
                                           SourceLease{false, QStringLiteral("Other"), kNow + 60, false}}});
    }
    // Keeps the order calendarFacts returned, so comparing the result with a list checks the order
    // too.
    std::vector<QString> factIDs(Timestamp at) const {
        std::vector<QString> ids;
        for (const day::CalendarFact& f : day::calendarFacts(model, at))
            ids.push_back(f.id);
        return ids;
    }
};

// The failing cases each take one condition away from a world where all of them hold, so a failure
// points at the condition named in its case.
TEST(CalendarFactsTest, SharedDetailsNeedTheSharedListTheLeaseAndConsentSeven) {
    struct Case {
        const char* name;
        std::function<void(FactsWorld&)> setup;
        bool shared;
    };
    const Case cases[] = {
        {"all hold", [](FactsWorld&) {}, true},
        {"consent version 6", [](FactsWorld& f) { f.consent(6); }, false},
        {"no consent version", [](FactsWorld& f) { f.consent(std::nullopt); }, false},
        {"lease held by another Mac", [](FactsWorld& f) { f.leaseElsewhere(QStringLiteral("a@x.com")); },
         false},
        {"lease of another account", [](FactsWorld& f) { f.leaseElsewhere(QStringLiteral("a@x.com.au")); },
         true},
        {"list not shared",
         [](FactsWorld& f) {
             // The consent version stays at 7 here, which shows that the version means nothing
             // once the agreement itself is gone.
             coreState(f.model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt.reset(); });
         },
         false},
    };
    for (const Case& c : cases) {
        FactsWorld f;
        c.setup(f);
        EXPECT_EQ(day::sharesCalendarDetails(f.model, QStringLiteral("A@X.com")), c.shared) << c.name;
    }
}

// The steps share one world and build on each other: each expected read count and stored time
// follows from the refreshes before it.
TEST(CalendarFactsTest, DetailsAreReadAtMostEveryFifteenMinutesAndKeptOnlyWhileConnected) {
    FactsWorld f;
    auto calendar = std::make_shared<FakeCalendar>();
    calendar->read = readAt(kNow);
    auto refresh = [&](const char* address) {
        test::finish(day::readCalendarDetails(f.model, calendar, QString::fromUtf8(address)));
    };
    // A reference into the day state, so every refresh shows through it without fetching the map
    // again.
    TextMap<CalendarRead>& stored = dayState(f.model).calendarDetailsByAccount;

    refresh("a@x.com");
    ASSERT_TRUE(stored.contains("a@x.com"));
    EXPECT_EQ(stored.at("a@x.com").readAt, kNow);
    // A stored read 899 seconds old is still recent enough and the calendar is not asked; at 900
    // seconds it is due again.
    test::setNow(f.model, kNow + 899);
    refresh("a@x.com");
    EXPECT_EQ(calendar->reads, 1);
    test::setNow(f.model, kNow + 900);
    // The failing read still reaches the calendar, so the count becomes 2 while the stored read
    // keeps its date of kNow.
    calendar->fails = true;
    refresh("a@x.com");
    EXPECT_EQ(calendar->reads, 2);
    EXPECT_EQ(stored.at("a@x.com").readAt, kNow) << "a failed read keeps the stored one";

    // A read dated after now (the clock went back) is read again.
    calendar->fails = false;
    // The stored read is now dated 10 seconds ahead. Its age of -10 is below 900, so a check for
    // the upper limit alone would go on using it until the clock caught up.
    test::setNow(f.model, kNow - 10);
    refresh("a@x.com");
    EXPECT_EQ(calendar->reads, 3);
    EXPECT_EQ(stored.at("a@x.com").readAt, kNow - 10);

    // Stored under the lowercased key, but only while the address called
    // with (letter case included) is still connected.
    refresh("A@x.com.au");
    EXPECT_TRUE(stored.contains("a@x.com.au"));
    // Taken out so that the next two refreshes start without an entry and its absence afterwards
    // shows that they stored nothing.
    stored.erase("a@x.com.au");
    refresh("a@x.com.au");
    EXPECT_FALSE(stored.contains("a@x.com.au"));
    // The account is still connected when the read begins and gone when it ends, so the connection
    // has to be checked after the wait, not just before it.
    calendar->onRead = [&] {
        sourcesState(f.model).setGoogleAccounts({test::googleAccount(QStringLiteral("a@x.com"))});
    };
    refresh("A@x.com.au");
    EXPECT_FALSE(stored.contains("a@x.com.au")) << "disconnected during the read";
    calendar->onRead = nullptr;

    // Withdrawing consent has to drop the stored details without another read, so the count is
    // noted first and must not move.
    const int reads = calendar->reads;
    f.consent(6);
    refresh("a@x.com");
    EXPECT_FALSE(stored.contains("a@x.com")) << "no longer shared: dropped";
    EXPECT_EQ(calendar->reads, reads);
}

TEST(CalendarFactsTest, FactsComeFromFreshReadsAccountByAccountEachEndingWithItsStamp) {
    FactsWorld f;
    // The second read is ten minutes older, still fresh, and its window from 11:50 to 11:50
    // touches the same three days.
    dayState(f.model).calendarDetailsByAccount = {{"a@x.com", readAt(kNow)},
                                                  {"a@x.com.au", readAt(kNow - 600)}};
    // An id is the account, the day and a chunk number, or the account and "checked" for the
    // stamp. The days without a meeting give a fact too.
    const std::vector<QString> both{"a@x.com|2025-03-09|0", "a@x.com|2025-03-10|0", "a@x.com|2025-03-11|0",
                                    "a@x.com|checked",      "a@x.com.au|2025-03-09|0", "a@x.com.au|2025-03-10|0",
                                    "a@x.com.au|2025-03-11|0", "a@x.com.au|checked"};
    EXPECT_EQ(f.factIDs(kNow), both);
    const std::vector<day::CalendarFact> facts = day::calendarFacts(f.model, kNow);
    // Three day facts and a stamp make four facts an account, so the stamps are at 3 and 7. Each
    // carries the time of its own read, not the time asked about.
    EXPECT_EQ(facts[3].account, "a@x.com");
    EXPECT_EQ(std::get<CalendarChecked>(facts[3].record).checkedAt, kNow);
    EXPECT_EQ(std::get<CalendarChecked>(facts[7].record).checkedAt, kNow - 600);

    struct Case {
        double age;
        bool gives;
    };
    // A read may be up to 30 minutes old, that limit included: 1800 seconds gives facts and 1801
    // gives none. A read dated one second after the moment asked about gives none either.
    for (const Case& c : {Case{1800, true}, Case{1801, false}, Case{-1, false}}) {
        dayState(f.model).calendarDetailsByAccount = {{"a@x.com", readAt(kNow - c.age)}};
        EXPECT_EQ(!f.factIDs(kNow).empty(), c.gives) << c.age;
    }

    // The read itself is fresh again, so the lease alone accounts for the empty result.
    dayState(f.model).calendarDetailsByAccount = {{"a@x.com", readAt(kNow)}};
    f.leaseElsewhere(QStringLiteral("a@x.com"));
    EXPECT_TRUE(f.factIDs(kNow).empty());
}

// Builds a fact with just the fields these tests compare. `deleted` is touched only for a
// retirement, so an ordinary fact leaves it at its default.
GraphFact fact(const char* id, const char* account, bool deleted = false, const char* kind = "calendar") {
    GraphFact g;
    g.kind = QString::fromUtf8(kind);
    g.id = QString::fromUtf8(id);
    g.account = QString::fromUtf8(account);
    if (deleted)
        g.deleted = true;
    return g;
}

TEST(CalendarFactsTest, RetiresTheKnownFactsThatStoppedBeingCurrent) {
    struct Case {
        const char* name;
        std::function<void(FactsWorld&)> setup;
        std::vector<GraphFact> pushed;
        std::vector<QString> retired;
    };
    // The latest current calendar day is 18 March. The fact of 19 March is of kind "card" and must
    // not move that limit.
    const std::vector<GraphFact> upTo18{fact("a@x.com|2025-03-13|0", "a@x.com"),
                                        fact("a@x.com|2025-03-18|0", "a@x.com"), fact("a@x.com|checked", "a@x.com"),
                                        fact("a@x.com|2025-03-19|0", "a@x.com", false, "card")};
    // With days current up to 18 March, the known 12 March and the two chunks of 14 March are
    // retired, while 20 March lies past the limit and stays. Without a current day there is no
    // limit, so nothing goes. Consent at 6 retires all known calendar facts, the stamps included,
    // except those of an account leased elsewhere; at 3 nothing is retired.
    const Case cases[] = {
        // Neither a later day nor the stamp fact goes, nor the ids of
        // "a@x.com.au", whose address begins with "a@x.com".
        {"days up to the latest current one", [](FactsWorld&) {}, upTo18,
         {"a@x.com|2025-03-12|0", "a@x.com|2025-03-14|1", "a@x.com|2025-03-14|2"}},
        {"surplus chunks", [](FactsWorld&) {},
         {fact("a@x.com|2025-03-14|0", "a@x.com")},
         {"a@x.com|2025-03-12|0", "a@x.com|2025-03-14|1", "a@x.com|2025-03-14|2"}},
        {"only the stamp fact", [](FactsWorld&) {}, {fact("a@x.com|checked", "a@x.com")}, {}},
        {"no fact at all", [](FactsWorld&) {}, {}, {}},
        {"list not shared", [](FactsWorld& f) { f.consent(3); }, {}, {}},
        {"consent lapsed", [](FactsWorld& f) { f.consent(6); }, upTo18,
         {"a@x.com|2025-03-12|0", "a@x.com|2025-03-14|1", "a@x.com|2025-03-14|2", "a@x.com|2025-03-20|0",
          "a@x.com|checked", "a@x.com.au|2025-03-12|0", "a@x.com.au|checked"}},
        {"consent lapsed, lease elsewhere",
         [](FactsWorld& f) {
             f.consent(6);
             f.leaseElsewhere(QStringLiteral("a@x.com"));
         },
         {}, {"a@x.com.au|2025-03-12|0", "a@x.com.au|checked"}},
    };
    for (const Case& c : cases) {
        FactsWorld f;
        syncState(f.model).graph.calendarIDs =
            TextList{"a@x.com.au|2025-03-12|0", "a@x.com.au|checked", "a@x.com|2025-03-12|0",
                     "a@x.com|2025-03-20|0", "a@x.com|checked"};
        // Known facts are also found among the pushed keys, which put the kind before the id. The
        // "card" entry has an early day and would be retired if its kind were overlooked.
        syncState(f.model).graph.pushed = {{"calendar|a@x.com|2025-03-14|1", "h1"},
                                           {"calendar|a@x.com|2025-03-14|2", "h2"},
                                           {"card|a@x.com|2025-03-01|0", "h3"}};
        c.setup(f);
        // Differs from the model's clock, so the updatedAt check shows that the time comes from
        // the argument.
        const Timestamp at = kNow + 5;
        std::vector<QString> ids;
        for (const GraphFact& r : day::retiredCalendarFacts(f.model, c.pushed, at)) {
            ids.push_back(r.id);
            EXPECT_EQ(r.kind, "calendar");
            // The account is recovered from the id, as the part before the first bar.
            EXPECT_EQ(r.account, r.id.section(u'|', 0, 0)) << c.name;
            EXPECT_TRUE(r.body.isNull());
            EXPECT_EQ(r.deleted, true);
            EXPECT_EQ(r.updatedAt, at);
            EXPECT_EQ(r.device, service::graphDevice(f.model));
        }
        EXPECT_EQ(ids, c.retired) << c.name;
    }
}

TEST(CalendarFactsTest, NotingKeepsTheKnownIDsOfTheLastThreeDays) {
    FactsWorld f;
    // At 01:00 on 20 March, 17 March is kept though it began 73 hours ago: the limit goes by days,
    // not by 72 hours.
    test::setNow(f.model, utc(2025, 3, 20, 1, 0));
    syncState(f.model).graph.calendarIDs =
        TextList{"a@x.com|2025-03-16|0", "a@x.com|2025-03-17|0", "a@x.com|2025-03-19|0", "a@x.com|checked"};
    day::noteCalendarFacts(f.model, {fact("a@x.com|2025-03-19|0", "a@x.com", true),
                                     fact("b@y.com|2025-03-18|1", "b@y.com"), fact("x|2025-03-18|0", "x", false, "card")});
    EXPECT_EQ(syncState(f.model).graph.calendarIDs,
              (TextList{"a@x.com|2025-03-17|0", "a@x.com|checked", "b@y.com|2025-03-18|1"}));

    day::noteCalendarFacts(f.model, {fact("a@x.com|2025-03-17|0", "a@x.com", true), fact("a@x.com|checked", "a@x.com", true),
                                     fact("b@y.com|2025-03-18|1", "b@y.com", true)});
    EXPECT_FALSE(syncState(f.model).graph.calendarIDs.has_value()) << "none left: absent, not empty";
}

// The overlong fact of 10 March is still current even though it isn't sent. Retiring has to
// compare with the current facts, not with the ones that go out.
TEST(CalendarFactsTest, APushLeavesOutTooLongFactsWithoutRetiringThem) {
    FactsWorld f;
    CalendarRead read = readAt(kNow);
    Meeting::AttendeeList crowd;
    for (int i = 0; i < 10; ++i) {
        Meeting::Attendee a;
        // Each address has over 1300 characters, so ten of them add more than 13,000 to the one
        // meeting. The number at the end keeps them distinct.
        a.email = QString(1300, u'a') + QString::number(i) + QStringLiteral("@out.example");
        crowd.push_back(a);
    }
    read.meetings[0].attendees = crowd;
    dayState(f.model).calendarDetailsByAccount = {{"a@x.com", read}};
    // Chunk 0 is the overlong fact and must get no retirement; chunk 1 no longer exists and must
    // get one.
    syncState(f.model).graph.calendarIDs = TextList{"a@x.com|2025-03-10|0", "a@x.com|2025-03-10|1"};

    std::vector<QString> sent;
    for (const GraphFact& g : day::calendarPushFacts(f.model, kNow)) {
        // Marks the retirements so that one list shows both what is sent and that they follow the
        // current facts.
        sent.push_back(g.id + (g.deleted ? QStringLiteral(" retired") : QString()));
        EXPECT_EQ(g.updatedAt, kNow);
    }
    EXPECT_EQ(sent, (std::vector<QString>{"a@x.com|2025-03-09|0", "a@x.com|2025-03-11|0", "a@x.com|checked",
                                          "a@x.com|2025-03-10|1 retired"}));
}

} // namespace
} // namespace brx::calendar_facts_test
