// The calendar client against a fake Calendar API that records every
// request: listing and its pages, the four reads and their windows, the
// writes and checks of one event, and the ids that must never reach it.

#include "google/CalendarClient.h"

#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "foundation/OfflineText.h"
#include "service/GoogleAuth.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/Text.h"

#include <QTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace brx::calendar_client_test {
namespace {

using test::FakeHttpServer;
using test::q;
using Reply = FakeHttpServer::Reply;

// One event's path adds a slash and the id. The fake server compares decoded paths, so an id with
// a space is registered with a plain space.
const QString kEvents = QStringLiteral("/calendar/v3/calendars/primary/events");

// The parse result is dereferenced unchecked, so the text must be a valid ISO 8601 time.
Timestamp at(const char* iso) { return *parseISO8601Date(q(iso)); }

// `rest` is pasted in before the closing brace, so it must be empty or start with a comma. The
// texts go into the JSON unescaped, and each arg() call fills the lowest marker left, so an
// earlier text must not hold a percent sign followed by a digit.
QByteArray timedEvent(const char* id, const char* start, const char* end, const char* rest = "") {
    return QStringLiteral(R"({"id":"%1","start":{"dateTime":"%2"},"end":{"dateTime":"%3"}%4})")
        .arg(q(id), q(start), q(end), q(rest))
        .toUtf8();
}

// A token promises a further page. Without one the member is left out altogether, which is how a
// listing ends.
QByteArray page(const QList<QByteArray>& items, const char* token = nullptr) {
    QByteArray json = "{\"items\":[" + items.join(',') + "]";
    if (token)
        json += ",\"nextPageToken\":\"" + QByteArray(token) + "\"";
    return json + "}";
}

// Lets a test require exactly these members in a body, so that one sent by mistake fails too.
QStringList keysOf(const QJsonObject& o) {
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

// A client that talks to a fake server and waits on a fake clock. The order of the members
// matters: the server comes first because its address yields the endpoints, the clock comes before
// the HTTP client built on it, and destruction in reverse order removes the client and its sign-in
// before the objects they point to.
class CalendarClientTest : public ::testing::Test {
  protected:
    CalendarClientTest() : clock(at("2025-03-10T12:00:00Z")), http(clock) {
        // The service addresses are derived from the fake server's, so requests land there. `http`
        // and `clock` are handed over as plain pointers into this fixture.
        GoogleAuth::Services services = GoogleAuth::Services::of(Endpoints::under(server.baseUrl()));
        services.http = &http;
        services.clock = &clock;
        auth = std::make_shared<GoogleAuth>(services);
        // An access token is in place from the start, so the request counts in the tests hold
        // calendar calls alone; the listing test looks for this value in the Authorization header.
        auth->setTokens(GoogleAuth::Tokens{q("calendar-access")});
        GoogleAccount account;
        account.email = q("me@x.com");
        account.auth = auth;
        client = std::make_unique<CalendarClient>(account);
    }

    // Runs the task to its end, moving the fake clock on by 20 ms for every
    // 2 ms of real time, so retry waits end while answers arrive in time.
    template <class T> T run(QCoro::Task<T>&& task) {
        std::optional<T> result;
        // Takes the task as a parameter so that the coroutine's own frame keeps it alive across
        // waits, and writes the outcome to `result`, which ends the loop below.
        auto keep = [](QCoro::Task<T> t, std::optional<T>& out) -> QCoro::Task<> { out = co_await std::move(t); };
        QCoro::Task<> running = keep(std::move(task), result);
        // 4000 turns are about 8 seconds of real time and up to 80 seconds on the fake clock. That
        // is well past the thirty-second limit of a request, so one that hangs still ends as a
        // failure before the loop gives up.
        for (int turn = 0; !result && turn < 4000; ++turn) {
            QTest::qWait(2);
            // Once the result is there the clock stands still, so a test that measures time
            // afterwards sees only what the task needed.
            if (!result)
                clock.advance(0.02);
        }
        EXPECT_TRUE(result) << "the task never ended";
        return std::move(*result);
    }

    // Answers the events list with these pages in turn (the last repeated).
    void listPages(QList<Reply> pages) {
        // The counter lives behind a shared pointer because the lambda's captures are const and
        // copies of the handler must go on counting together. Calling listPages again starts at
        // the first page.
        server.on("GET", kEvents, [pages, n = std::make_shared<int>(0)](const FakeHttpServer::Request&) {
            // With two pages the third request gets index 1 again. The list must not be empty, or
            // the index would be -1.
            return pages[std::min<qsizetype>((*n)++, pages.size() - 1)];
        });
    }
    const std::vector<FakeHttpServer::Request>& requests() const { return server.requests(); }

    FakeHttpServer server;
    test::FakeClock clock;
    HttpClient http;
    std::shared_ptr<GoogleAuth> auth;
    std::unique_ptr<CalendarClient> client;
};

TEST_F(CalendarClientTest, ListingFollowsPagesUpToItsLimit) {
    // `limit` is the number of pages the client may read, and `complete` tells whether the listing
    // ended by itself. With five pages and a limit of four, the fifth is never asked for and the
    // result is incomplete. A limit of zero sends nothing and still counts as a successful,
    // incomplete read.
    struct Case {
        const char* what;
        QList<Reply> pages;
        int limit;
        int requests;
        int events;
        bool complete;
    } cases[] = {
        {"one page", {Reply::json(200, page({timedEvent("a", "2025-03-10T13:00:00Z", "2025-03-10T14:00:00Z")}))}, 4, 1, 1, true},
        {"five pages, four read",
         {Reply::json(200, page({R"({"id":"1"})"}, "t1")), Reply::json(200, page({R"({"id":"2"})"}, "t2")),
          Reply::json(200, page({R"({"id":"3"})"}, "t3")), Reply::json(200, page({R"({"id":"4"})"}, "t4")),
          Reply::json(200, page({R"({"id":"5"})"}, "t5"))},
         4, 4, 4, false},
        {"a page without items still leads on",
         {Reply::json(200, R"({"nextPageToken":"t1"})"), Reply::json(200, page({R"({"id":"2"})"}))}, 4, 2, 1, true},
        {"no page asked for", {Reply::json(200, "{}")}, 0, 0, 0, false},
        {"an empty answer", {Reply::json(200, "{}")}, 1, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        listPages(c.pages);
        // The start carries 750 milliseconds, while the query expected below says 11:30:00: times
        // are cut to whole seconds, not rounded.
        const auto listed = run(client->events(at("2025-03-10T11:30:00.750Z"), at("2025-03-12T05:00:00Z"), 250, c.limit));
        ASSERT_TRUE(listed);
        EXPECT_EQ(int(requests().size()), c.requests);
        EXPECT_EQ(int(listed->events.size()), c.events);
        EXPECT_EQ(listed->complete, c.complete);
        // Page n, counted from zero, is asked for with the token "t" plus n, and the first without
        // any. Comparing the raw query pins the order of the items and their escaping as well.
        for (int n = 0; n < int(requests().size()); ++n) {
            const FakeHttpServer::Request& r = requests()[n];
            EXPECT_EQ(r.path, kEvents);
            QString expected = q("timeMin=2025-03-10T11%3A30%3A00Z&timeMax=2025-03-12T05%3A00%3A00Z&singleEvents=true&"
                                 "orderBy=startTime&maxResults=250");
            if (n > 0)
                expected += QStringLiteral("&pageToken=t%1").arg(n);
            EXPECT_EQ(QString::fromLatin1(r.rawQuery), expected);
            EXPECT_EQ(r.header("Authorization"), "Bearer calendar-access");
        }
    }
}

TEST_F(CalendarClientTest, AFailingOrMisshapenPageFailsTheWholeRead) {
    // Whatever earlier pages held is dropped when a later one fails, so a caller never takes part
    // of the list for the whole. The refusal is a 400, which isn't tried again, so the count stays
    // at three.
    struct Case {
        const char* what;
        QList<Reply> pages;
        int requests;
    } cases[] = {
        {"third page refused",
         {Reply::json(200, page({}, "t1")), Reply::json(200, page({}, "t2")), Reply::json(400, R"({"error":{}})")}, 3},
        {"items that are no list", {Reply::json(200, R"({"items":{"id":"a"}})")}, 1},
        {"not JSON", {Reply::json(200, "")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        listPages(c.pages);
        const auto read = run(client->readInvitations(at("2025-03-10T12:00:00Z")));
        EXPECT_FALSE(read);
        EXPECT_EQ(int(requests().size()), c.requests);
    }
}

TEST_F(CalendarClientTest, ABadEventCostsOnlyItselfAndTimesWithoutOffsetReadInTheCalendarsZone) {
    // The first item has a summary of the wrong type and the second no id; only the third is
    // usable. Its times carry no offset, so 10:00 is read in the calendar's own zone, an hour
    // ahead of UTC on this date, and becomes 09:00 UTC. The zone passed to readDay plays no part
    // in that.
    const QByteArray berlin =
        R"({"timeZone":"Europe/Berlin","items":[{"id":"bad","summary":5},{"summary":"no id"},)"
        R"({"id":"zoom","start":{"dateTime":"2025-03-10T10:00:00"},"end":{"dateTime":"2025-03-10T11:00:00"},)"
        R"("description":"https://zoom.us/j/1","extendedProperties":{"private":{"brenvixHold":"c1"}}}]})";
    listPages({Reply::json(200, berlin)});
    const auto day = run(client->readDay(at("2025-03-10T08:00:00Z"), Calendar{QTimeZone::utc()}));
    ASSERT_TRUE(day);
    ASSERT_EQ(day->meetings.size(), 1u);
    EXPECT_EQ(day->meetings[0].id, q("zoom"));
    EXPECT_EQ(day->meetings[0].start, at("2025-03-10T09:00:00Z"));
    // The event is in both lists: its link makes it a meeting and its private marker a held time.
    ASSERT_EQ(day->heldTimes.size(), 1u);
    EXPECT_EQ(day->heldTimes[0].end, at("2025-03-10T10:00:00Z"));

    // The search by marker reads the same answer in the same way: the unusable items drop out and
    // the calendar's zone applies.
    listPages({Reply::json(200, berlin)});
    const auto found = run(client->markedEvents(q("brenvixHold"), q("c1"), at("2025-03-10T08:00:00Z"),
                                                at("2025-03-10T11:00:00Z")));
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().startTime(), at("2025-03-10T09:00:00Z"));
}

TEST_F(CalendarClientTest, TheDayReadReachesToTheStartOfTheDayAfterTomorrow) {
    // `until` is the local midnight that starts the day after tomorrow, written in UTC. In the
    // first row it is already 23:50 on the 10th in Berlin, so the window ends when the 12th
    // begins, at 23:00 UTC on the 11th. In the third row New York moves its clocks on the 9th, so
    // midnight falls at 04:00 UTC; adding 48 hours to the midnight before would give 05:00.
    struct Case {
        const char* zone;
        const char* now;
        const char* until;
    } cases[] = {
        {"Europe/Berlin", "2025-03-10T22:50:00Z", "2025-03-11T23:00:00Z"}, // 23:50: a little over a day
        {"Europe/Berlin", "2025-03-09T23:10:00Z", "2025-03-11T23:00:00Z"}, // 00:10: almost two days
        {"America/New_York", "2025-03-08T12:00:00Z", "2025-03-10T04:00:00Z"}, // into summer time
        {"America/New_York", "2025-11-01T12:00:00Z", "2025-11-03T05:00:00Z"}, // back to winter time
        {"America/New_York", "2025-03-10T03:50:00Z", "2025-03-11T04:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.now);
        server.clearRequests();
        listPages({Reply::json(200, "{}")});
        ASSERT_TRUE(run(client->readDay(at(c.now), Calendar{QTimeZone(c.zone)})));
        ASSERT_EQ(requests().size(), 1u);
        const QUrlQuery& query = requests()[0].query;
        // The window opens half an hour before now. Both values are compared decoded, since the
        // colons travel escaped.
        EXPECT_EQ(query.queryItemValue(q("timeMin"), QUrl::FullyDecoded), CalendarClient::timeText(at(c.now) - 1800));
        EXPECT_EQ(query.queryItemValue(q("timeMax"), QUrl::FullyDecoded), q(c.until));
        EXPECT_EQ(query.queryItemValue(q("maxResults")), q("50"));
    }
}

TEST_F(CalendarClientTest, TheDayReadSortsEventsIntoMeetingsHeldTimesAndBusyBlocks) {
    const char* nine = "2025-03-10T09:00:00Z";
    const char* ten = "2025-03-10T10:00:00Z";
    // Apart from the all-day and the zero-length one, the events fill the same hour, so only their
    // other members decide. A call link makes a meeting, a private marker a held time, and neither
    // leaves a busy block. Cancelled, free, declined, all-day and zero-length events appear
    // nowhere, while the last one has both a link and a marker and is listed twice.
    listPages({Reply::json(
        200, page({timedEvent("zoom", nine, ten, R"(,"description":"https://zoom.us/j/1")"), timedEvent("solo", nine, ten),
                   R"({"id":"allday","start":{"date":"2025-03-10"},"end":{"date":"2025-03-11"}})",
                   timedEvent("hold", nine, ten, R"(,"extendedProperties":{"private":{"brenvixHold":"c1"}})"),
                   timedEvent("plan", nine, ten, R"(,"extendedProperties":{"private":{"brenvixEvent":"plan:1"}})"),
                   timedEvent("gone", nine, ten, R"(,"status":"cancelled")"),
                   timedEvent("free", nine, ten, R"(,"transparency":"transparent")"),
                   timedEvent("no", nine, ten, R"(,"attendees":[{"email":"a@x.com"},{"self":true,"responseStatus":"declined"}])"),
                   timedEvent("zero", nine, nine),
                   timedEvent("heldcall", nine, ten,
                              R"(,"hangoutLink":"https://meet.google.com/a","extendedProperties":{"private":{"brenvixHold":"c2"}})")}))});
    const auto day = run(client->readDay(at("2025-03-10T08:00:00Z"), Calendar{QTimeZone::utc()}));
    ASSERT_TRUE(day);
    // Generic because it reads only `id`, whatever the three lists hold. The comparison covers the
    // order of the events too.
    const auto ids = [](const auto& list) {
        QStringList out;
        for (const auto& x : list)
            out << x.id;
        return out;
    };
    EXPECT_EQ(ids(day->meetings), (QStringList{q("zoom"), q("heldcall")}));
    EXPECT_EQ(ids(day->heldTimes), (QStringList{q("hold"), q("plan"), q("heldcall")}));
    EXPECT_EQ(ids(day->busyBlocks), (QStringList{q("solo")}));
}

TEST_F(CalendarClientTest, EndedMeetingsAndTheDetailsRead) {
    // One guest makes an event a meeting even without a call link; the event without this text is
    // none.
    const char* guest = R"(,"attendees":[{"email":"a@x.com"}])";
    // The lower bound is left out and the upper one included: an end at exactly 09:00 doesn't
    // count, one at 11:00 does, and one a second later doesn't.
    listPages({Reply::json(200, page({timedEvent("atFrom", "2025-03-09T09:00:00Z", "2025-03-10T09:00:00Z", guest),
                                       timedEvent("atUntil", "2025-03-10T10:00:00Z", "2025-03-10T11:00:00Z", guest),
                                       timedEvent("after", "2025-03-10T10:00:00Z", "2025-03-10T11:00:01Z", guest),
                                       timedEvent("solo", "2025-03-10T12:00:00Z", "2025-03-10T13:00:00Z")}))});
    const auto ended = run(client->meetingsEnded(at("2025-03-10T09:00:00Z"), at("2025-03-10T11:00:00Z")));
    ASSERT_TRUE(ended);
    ASSERT_EQ(ended->size(), 1u);
    EXPECT_EQ((*ended)[0].id, q("atUntil"));
    EXPECT_EQ(requests()[0].query.queryItemValue(q("maxResults")), q("250"));

    // A Tuesday at 10:00 in Berlin: from Monday 10:00 to the Wednesday after
    // next at midnight; the last start counts events that are not meetings.
    const Calendar berlin{QTimeZone("Europe/Berlin")};
    const Timestamp tuesday = at("2025-03-11T09:00:00Z");
    server.clearRequests();
    const auto read = run(client->readCalendar(tuesday, berlin));
    ASSERT_TRUE(read);
    // 24 hours back is 10:00 on Monday in Berlin, 09:00 UTC. The upper end is midnight at the
    // start of the 19th, which is 23:00 UTC on the 18th.
    EXPECT_EQ(read->from, at("2025-03-10T09:00:00Z"));
    EXPECT_EQ(read->until, at("2025-03-18T23:00:00Z"));
    EXPECT_EQ(read->readAt, tuesday);
    EXPECT_TRUE(read->complete);
    // The three events with a guest are the meetings. The one without begins at 12:00, later than
    // the others, and so sets the last start.
    EXPECT_EQ(read->meetings.size(), 3u);
    EXPECT_EQ(read->lastStart, at("2025-03-10T12:00:00Z"));

    // Both answers carry a token, so the reading goes on until the client's own limit of four
    // pages and ends incomplete. All-day events give neither a meeting nor a last start.
    listPages({Reply::json(200, page({R"({"id":"a","start":{"date":"2025-03-12"},"end":{"date":"2025-03-13"}})"}, "t")),
               Reply::json(200, page({R"({"id":"b","start":{"date":"2025-03-12"},"end":{"date":"2025-03-13"}})"}, "t"))});
    server.clearRequests();
    const auto allDay = run(client->readCalendar(tuesday, berlin));
    ASSERT_TRUE(allDay);
    EXPECT_EQ(requests().size(), 4u);
    EXPECT_FALSE(allDay->complete);
    EXPECT_TRUE(allDay->meetings.empty());
    EXPECT_FALSE(allDay->lastStart);
}

TEST_F(CalendarClientTest, IdsThatCouldNameAnotherAddressAreNeverSent) {
    server.on("DELETE", kEvents + q("/x"), Reply::json(204, ""));
    // One character over the limit; an id of 1024 characters is accepted further down.
    const QString longId(1025, u'x');
    // An empty id would leave the path of the whole collection, and slashes or dot segments could
    // lead to another one. Line breaks, a NUL character and too long an id are refused as well, by
    // each of the calls below.
    for (const QString& id : {q(""), q("."), q(".."), q("a/b"), q("../../x"), q("a\nb"), q("a") + QChar(0) + q("b"), longId}) {
        SCOPED_TRACE(test::str(id.left(20)));
        EXPECT_FALSE(client->eventURL(id));
        EXPECT_FALSE(run(client->deleteEvent(id)));
        EXPECT_FALSE(run(client->moveEvent(id, at("2025-03-10T09:00:00Z"), at("2025-03-10T10:00:00Z"), true)));
        EXPECT_FALSE(run(client->respond(id, RSVP::accepted)));
        EXPECT_FALSE(run(client->isYoursAlone(id)));
        EXPECT_FALSE(run(client->hasGuestsOrCall(id)));
    }
    // The refusals above would also pass if a request had gone out and failed, so this is the line
    // that shows nothing was sent.
    EXPECT_TRUE(requests().empty());

    EXPECT_TRUE(client->eventURL(QString(1024, u'x')));
    EXPECT_TRUE(client->eventURL(q("abc123"))->toString(QUrl::FullyEncoded).endsWith(kEvents + q("/abc123")));
    // A space is allowed: it travels as %20 and the server sees it decoded, as the deletion below
    // shows.
    EXPECT_TRUE(client->eventURL(q("a b"))->toString(QUrl::FullyEncoded).endsWith(kEvents + q("/a%20b")));
    server.on("DELETE", kEvents + q("/a b"), Reply::json(204, ""));
    EXPECT_TRUE(run(client->deleteEvent(q("a b"))));
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].path, kEvents + q("/a b"));
}

TEST_F(CalendarClientTest, HoldsMovesAndDeletions) {
    server.on("POST", kEvents, Reply::json(200, R"({"id":"h1"})"));
    // The start has a fraction of 400 milliseconds, which the body must drop.
    const auto placed = run(client->placeHold(q("Focus"), q("For the deck"), at("2025-03-10T09:00:00.400Z"),
                                              at("2025-03-10T10:00:00Z"), q("card-7")));
    ASSERT_TRUE(placed);
    EXPECT_EQ(*placed, q("h1"));
    // Copied, because later requests are added to the same list and a reference into it could go
    // stale.
    const FakeHttpServer::Request hold = requests().back();
    EXPECT_EQ(hold.header("Content-Type"), "application/json");
    const QJsonObject body = hold.json();
    // The exact set of members: without attendees nobody is invited, and the marker in the private
    // properties is what finds the hold again.
    EXPECT_EQ(keysOf(body), (QStringList{q("description"), q("end"), q("extendedProperties"), q("start"), q("summary"),
                                         q("transparency"), q("visibility")}));
    EXPECT_EQ(body[q("start")].toObject(), (QJsonObject{{q("dateTime"), q("2025-03-10T09:00:00Z")}}));
    EXPECT_EQ(body[q("visibility")], q("private"));
    EXPECT_EQ(body[q("transparency")], q("opaque"));
    EXPECT_EQ(body[q("extendedProperties")].toObject(),
              (QJsonObject{{q("private"), QJsonObject{{q("brenvixHold"), q("card-7")}}}}));

    // A success without a text id is a failure here, because the id is what the caller gets back
    // and needs for later moves and deletions.
    for (const char* bad : {R"({"id":5})", "{}", ""}) {
        server.on("POST", kEvents, Reply::json(200, bad));
        EXPECT_FALSE(run(client->placeHold(q("F"), q(""), Timestamp{0}, Timestamp{60}, q("c"))));
    }

    server.on("PATCH", kEvents + q("/ev1"), Reply::json(200, R"({"id":"ev1"})"));
    // Without notice the query is empty instead of naming another value. The body holds the two
    // times alone, so the PATCH leaves the event's other members as they are.
    for (const bool notify : {true, false}) {
        server.clearRequests();
        ASSERT_TRUE(run(client->moveEvent(q("ev1"), at("2025-03-10T09:00:00Z"), at("2025-03-10T10:00:00Z"), notify)));
        const FakeHttpServer::Request& move = requests()[0];
        EXPECT_EQ(move.method, "PATCH");
        EXPECT_EQ(move.rawQuery, notify ? "sendUpdates=all" : "");
        EXPECT_EQ(keysOf(move.json()), (QStringList{q("end"), q("start")}));
    }

    // An event that is already gone, 404 or 410, is what a deletion wanted and counts as success;
    // a refusal doesn't.
    struct Delete {
        int status;
        bool ok;
    } deletes[] = {{204, true}, {404, true}, {410, true}, {403, false}};
    for (const Delete& d : deletes) {
        server.on("DELETE", kEvents + q("/ev1"), Reply::json(d.status, ""));
        EXPECT_EQ(run(client->deleteEvent(q("ev1"))).has_value(), d.ok) << d.status;
    }
}

TEST_F(CalendarClientTest, PlainEventsAndTheSearchForAMarkedWrite) {
    server.on("POST", kEvents, Reply::json(200, R"({"id":"p1"})"));
    const auto added = run(client->addEvent(q("Write"), at("2025-03-10T09:00:00Z"), at("2025-03-10T10:00:00Z"),
                                            q("plan:AB")));
    ASSERT_TRUE(added);
    EXPECT_EQ(*added, q("p1"));
    // Only shows that addEvent sends what the builder makes; what the builder writes is compared
    // with literal values in the CalendarBodies test.
    EXPECT_EQ(requests().back().json(),
              QJsonDocument::fromJson(CalendarClient::plannedEventBody(q("Write"), at("2025-03-10T09:00:00Z"),
                                                      at("2025-03-10T10:00:00Z"), q("plan:AB")))
                  .object());

    // The marker goes as one query value, so "=" or "&" in it can't add
    // another condition; cancelled events are not a write that happened.
    server.clearRequests();
    listPages({Reply::json(200, page({timedEvent("h1", "2025-03-10T09:00:00Z", "2025-03-10T09:30:00Z"),
                                      R"({"id":"h0","status":"cancelled"})"}))});
    const auto found = run(client->markedEvents(q("brenvixHold"), q("card&x=1"), at("2025-03-10T08:00:00Z"),
                                                at("2025-03-10T11:00:00Z")));
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().id, q("h1"));
    // Parsed again from the raw query, where the marker's own "&" and "=" are still escaped, so
    // the items split just as a server would split them.
    const QUrlQuery query(QString::fromUtf8(requests()[0].rawQuery));
    EXPECT_EQ(query.queryItemValue(q("privateExtendedProperty"), QUrl::FullyDecoded), q("brenvixHold=card&x=1"));
    EXPECT_EQ(query.queryItemValue(q("singleEvents")), q("true"));
    EXPECT_EQ(query.queryItemValue(q("timeMin"), QUrl::FullyDecoded), q("2025-03-10T08:00:00Z"));
    // An unescaped "&" in the marker would have produced this item.
    EXPECT_FALSE(query.hasQueryItem(q("x")));

    // With server errors throughout, the search must fail and not come back empty, because an
    // empty result means that no such write exists.
    listPages({Reply::json(500, "{}"), Reply::json(500, "{}"), Reply::json(500, "{}"), Reply::json(500, "{}")});
    EXPECT_FALSE(run(client->markedEvents(q("brenvixEvent"), q("plan:1"), Timestamp{0}, Timestamp{60})));
}

TEST_F(CalendarClientTest, RetriesAreThoseOfTheRequestLayer) {
    // 503 on a GET is tried again; on a POST it is not.
    listPages({Reply::json(503, "{}"), Reply::json(200, "{}")});
    EXPECT_TRUE(run(client->events(Timestamp{0}, Timestamp{60}, 250, 1)));
    EXPECT_EQ(requests().size(), 2u);
    server.clearRequests();
    // A repeated POST could create the event twice, so one 503 ends the call.
    server.on("POST", kEvents, Reply::json(503, "{}"));
    EXPECT_FALSE(run(client->placeHold(q("F"), q(""), Timestamp{0}, Timestamp{60}, q("c"))));
    EXPECT_EQ(requests().size(), 1u);

    // A rate limit waits out its Retry-After on the clock.
    server.clearRequests();
    Reply limited = Reply::json(429, "{}");
    limited.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("1")));
    listPages({limited, Reply::json(200, "{}")});
    const Timestamp before = clock.now();
    EXPECT_TRUE(run(client->events(Timestamp{0}, Timestamp{60}, 250, 1)));
    EXPECT_EQ(requests().size(), 2u);
    // run() adds 0.02 seconds a turn, so this wait takes at least 50 turns, about a tenth of a
    // second of real time.
    EXPECT_GE(clock.now() - before, 1.0);
}

TEST_F(CalendarClientTest, ARequestWithoutAnAnswerEndsAsATimeOutAfterThirtySeconds) {
    server.on("GET", kEvents, Reply::hang());
    std::optional<std::expected<EventsPage, RequestError>> result;
    // run() would move the clock by itself, while this test has to stop it just before and just
    // after the limit. The task is therefore kept going by hand.
    auto keep = [](QCoro::Task<std::expected<EventsPage, RequestError>> t,
                   std::optional<std::expected<EventsPage, RequestError>>& out) -> QCoro::Task<> {
        out = co_await std::move(t);
    };
    QCoro::Task<> running = keep(client->events(Timestamp{0}, Timestamp{60}, 250, 1), result);
    // The clock may move only once the request has arrived; otherwise the thirty seconds might
    // start to count after the jump.
    ASSERT_TRUE(test::spinUntil([&] { return server.requests().size() == 1; }));
    clock.advance(29.9);
    // Gives a time-out that came too early some real time to show itself.
    QTest::qWait(20);
    EXPECT_FALSE(result);
    // 29.9 and 0.2 make 30.1 seconds, just over the limit.
    clock.advance(0.2);
    ASSERT_TRUE(test::spinUntil([&] { return result.has_value(); }));
    ASSERT_FALSE(*result);
    ASSERT_TRUE(std::holds_alternative<HttpError>(result->error()));
    EXPECT_EQ(std::get<HttpError>(result->error()).kind, HttpError::Kind::timedOut);
}

TEST_F(CalendarClientTest, AnswersGoAsTheUsersOwnEntryOnly) {
    const QString path = kEvents + q("/ev 1");
    // The answer to the PATCH doesn't look like an event at all, yet the call succeeds: an object
    // that can be read is enough.
    server.on("PATCH", path, Reply::json(200, R"({"anything":[1]})"));
    // The user's entry is found by `self`, not by its address, which goes back exactly as the
    // calendar wrote it, capitals included.
    server.on("GET", path, Reply::json(200, R"({"attendees":[{"email":"a@x.com"},
        {"email":"Me.Work@X.com","self":true,"responseStatus":"needsAction"}]})"));
    ASSERT_TRUE(run(client->respond(q("ev 1"), RSVP::tentative)));
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[0].method, "GET");
    EXPECT_EQ(requests()[0].query.queryItemValue(q("fields"), QUrl::FullyDecoded), q("attendees(email,self,responseStatus)"));
    EXPECT_EQ(requests()[1].rawQuery, "sendUpdates=all");
    // `attendeesOmitted` marks the list as partial, so sending one entry doesn't remove the other
    // guests.
    EXPECT_EQ(requests()[1].json(),
              (QJsonObject{{q("attendeesOmitted"), true},
                           {q("attendees"), QJsonArray{QJsonObject{{q("email"), q("Me.Work@X.com")},
                                                                   {q("responseStatus"), q("tentative")}}}}}));

    // No entry of the user's, an entry without an address, or no guests at all: in each case there
    // is nothing to write back, and the GET remains the only request.
    for (const char* guests : {R"({"attendees":[{"email":"a@x.com"}]})", R"({"attendees":[{"self":true}]})", "{}"}) {
        SCOPED_TRACE(guests);
        server.clearRequests();
        server.on("GET", path, Reply::json(200, guests));
        const auto answered = run(client->respond(q("ev 1"), RSVP::accepted));
        ASSERT_FALSE(answered);
        EXPECT_EQ(describe(answered.error().error), describe(APIError::of(APIError::Kind::badResponse,
                                                                    q("You're not a guest on this invitation anymore"))));
        EXPECT_EQ(requests().size(), 1u);
    }
}

// A write whose answer says nothing sure of it (the connection lost after the
// request was read, a gateway's 5xx, a 2xx that can't be read) goes once; the
// event is read back, and what is found there decides how the write ends.
TEST_F(CalendarClientTest, AWriteWhoseAnswerIsLostEndsByWhatReadingTheEventBackFinds) {
    enum class Write { answer, move, remove };
    // The last two are both failures. `mayHaveArrived` means the event couldn't be read back
    // either, so the write must be reported as possibly done.
    enum class Ends { done, notDone, mayHaveArrived };
    const QString path = kEvents + q("/ev1");
    const auto guests = [](const char* status) {
        return Reply::json(200, QStringLiteral(R"({"attendees":[{"email":"Me@X.com","self":true,"responseStatus":"%1"}]})")
                                    .arg(q(status))
                                    .toUtf8());
    };
    // The three calls return the same task type, so one table can drive them. The return after the
    // switch serves `remove` and leaves no path without a value.
    const auto start = [this](Write write) {
        switch (write) {
        case Write::answer: return client->respond(q("ev1"), RSVP::accepted);
        case Write::move: return client->moveEvent(q("ev1"), at("2025-03-10T09:00:00Z"), at("2025-03-10T10:00:00Z"), true);
        case Write::remove: break;
        }
        return client->deleteEvent(q("ev1"));
    };
    // `writeReply` goes to the PATCH or DELETE and `readBack` to the GET after it. A move is done
    // when both instants match: 10:00 at +01:00 is the 09:00 UTC asked for, while an end at 11:00
    // UTC isn't the one asked for. A missing event proves a deletion but means that an answer or a
    // move didn't take effect.
    const struct {
        const char* name;
        Write write;
        Reply writeReply;
        Reply readBack;
        Ends ends;
    } cases[] = {
        {"an answer that is there", Write::answer, Reply::close(), guests("accepted"), Ends::done},
        {"an answer not there", Write::answer, Reply::close(), guests("needsAction"), Ends::notDone},
        {"an answer to an event gone", Write::answer, Reply::close(), Reply::json(410, "{}"), Ends::notDone},
        {"an answer that can't be read back", Write::answer, Reply::close(), Reply::json(403, "{}"), Ends::mayHaveArrived},
        // The same instants written with another offset.
        {"a move that is there", Write::move, Reply::close(),
         Reply::json(200, timedEvent("ev1", "2025-03-10T10:00:00+01:00", "2025-03-10T11:00:00+01:00")), Ends::done},
        {"a move not there", Write::move, Reply::close(),
         Reply::json(200, timedEvent("ev1", "2025-03-10T09:00:00Z", "2025-03-10T11:00:00Z")), Ends::notDone},
        {"a move of an event since cancelled", Write::move, Reply::close(),
         Reply::json(200, timedEvent("ev1", "2025-03-10T09:00:00Z", "2025-03-10T10:00:00Z", R"(,"status":"cancelled")")),
         Ends::notDone},
        {"a move that can't be read back", Write::move, Reply::close(), Reply::close(), Ends::mayHaveArrived},
        {"a deletion that is there", Write::remove, Reply::close(), Reply::json(404, "{}"), Ends::done},
        {"a deletion seen as cancelled", Write::remove, Reply::close(),
         Reply::json(200, R"({"id":"ev1","status":"cancelled"})"), Ends::done},
        {"a deletion not there", Write::remove, Reply::close(),
         Reply::json(200, timedEvent("ev1", "2025-03-10T09:00:00Z", "2025-03-10T10:00:00Z")), Ends::notDone},
        {"a deletion that can't be read back", Write::remove, Reply::close(), Reply::json(403, "{}"),
         Ends::mayHaveArrived},
        // A gateway's 5xx and a 2xx that can't be read say nothing sure of
        // the write either.
        {"an answer given a 504, there", Write::answer, Reply::json(504, "{}"), guests("accepted"), Ends::done},
        {"an answer given an unreadable 200, not read back", Write::answer, Reply::json(200, "<html>OK</html>"),
         Reply::close(), Ends::mayHaveArrived},
        {"a move given a 504, not there", Write::move, Reply::json(504, "{}"),
         Reply::json(200, timedEvent("ev1", "2025-03-10T09:00:00Z", "2025-03-10T11:00:00Z")), Ends::notDone},
        {"a move given an unreadable 200, there", Write::move, Reply::json(200, "<html>OK</html>"),
         Reply::json(200, timedEvent("ev1", "2025-03-10T09:00:00Z", "2025-03-10T10:00:00Z")), Ends::done},
        {"a move given a 502, not read back", Write::move, Reply::json(502, "{}"), Reply::json(403, "{}"),
         Ends::mayHaveArrived},
        // A refusal is an answer: nothing is read back.
        {"a refused move", Write::move, Reply::json(400, "{}"), guests("accepted"), Ends::notDone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray method = c.write == Write::remove ? "DELETE" : "PATCH";
        server.clearRequests();
        server.on(method, path, c.writeReply);
        // An answer reads the attendees first.
        server.on("GET", path, [&, n = std::make_shared<int>(0)](const FakeHttpServer::Request&) {
            // The first GET of an answer must show an entry still waiting, or respond() would have
            // nothing to write; later ones read back. For a move or a deletion the left side is
            // false, so the count isn't touched and each GET reads back.
            return c.write == Write::answer && (*n)++ == 0 ? guests("needsAction") : c.readBack;
        });
        const auto ended = run(start(c.write));
        int writes = 0;
        std::vector<QString> readFields;
        for (const auto& r : requests()) {
            writes += r.method == method;
            if (r.method == "GET")
                readFields.push_back(r.query.queryItemValue(q("fields"), QUrl::FullyDecoded));
        }
        // Sent once, whatever came back: a second PATCH could notify the guests again.
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(ended.has_value(), c.ends == Ends::done);
        const bool closed = c.writeReply.behaviour == Reply::Behaviour::close;
        // Among these rows only the 400 settles the write. A closed connection, a 5xx or an
        // unreadable 200 leaves it open and calls for the read back.
        const bool lost = closed || c.writeReply.status != 400;
        if (!ended) {
            EXPECT_EQ(ended.error().mayHaveArrived, c.ends == Ends::mayHaveArrived);
            // The write's own failure is what a caller reports.
            const QString own = describe(ended.error().error);
            // The expected text follows from how the write itself failed. A failure of the read
            // back, such as its 403, must not take its place.
            if (closed)
                EXPECT_EQ(own, connectionLostSentence());
            else if (c.writeReply.status == 200)
                EXPECT_TRUE(own.startsWith(q("Unexpected response: "))) << own.toStdString();
            else
                EXPECT_EQ(own, describe(APIError::http(q("Google"), c.writeReply.status,
                                                       QString::fromUtf8(c.writeReply.body))));
        }
        // An answer has one GET before the write, and an open outcome adds one after it. This is a
        // lower bound because the request layer may try a GET again.
        const qsizetype reads = (c.write == Write::answer ? 1 : 0) + (lost ? 1 : 0);
        ASSERT_GE(readFields.size(), size_t(reads));
        // The read back asks only for what the decision needs: the attendees for an answer, status
        // and times otherwise. After a refusal the count must be exact, which shows that nothing
        // was read back.
        if (lost)
            EXPECT_EQ(readFields.back(), c.write == Write::answer ? q("attendees(email,self,responseStatus)")
                                                                  : q("id,status,start,end"));
        else
            EXPECT_EQ(readFields.size(), size_t(reads));
    }
}

TEST_F(CalendarClientTest, AWriteWithoutAnAnswerInThirtySecondsIsReadBackToo) {
    server.on("DELETE", kEvents + q("/ev1"), Reply::hang());
    server.on("GET", kEvents + q("/ev1"), Reply::json(404, "{}"));
    std::optional<std::expected<void, WriteFailure>> result;
    auto keep = [](QCoro::Task<std::expected<void, WriteFailure>> t,
                   std::optional<std::expected<void, WriteFailure>>& out) -> QCoro::Task<> { out = co_await std::move(t); };
    QCoro::Task<> running = keep(client->deleteEvent(q("ev1")), result);
    ASSERT_TRUE(test::spinUntil([&] { return server.requests().size() == 1; }));
    // Jumps past the limit only after the DELETE has arrived. Its own request then times out, but
    // the read back gets a 404, so the deletion ends as a success.
    clock.advance(30.1);
    ASSERT_TRUE(test::spinUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    // One DELETE and one GET: the write isn't sent a second time.
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].method, "GET");
}

TEST_F(CalendarClientTest, AloneAndGuestOrCallChecks) {
    const QString path = kEvents + q("/e");
    // The two checks are not opposites. An event without an organizer entry is not the user's
    // alone, yet has no guests or call; one with a call link can be both. A room doesn't count as
    // a guest. A subdomain of zoom.us counts as a call, but a host that merely ends in the same
    // letters doesn't.
    struct Case {
        const char* answer;
        bool alone;
        bool guestsOrCall;
    } cases[] = {
        {R"({"organizer":{"self":true},"attendees":[{"self":true},{"email":"room@x.com","resource":true}]})", true, false},
        {R"({"organizer":{"self":true}})", true, false},
        {R"({"organizer":{"self":true},"attendees":[{"self":true},{"email":"a@x.com"}]})", false, true},
        {R"({"attendees":[{"self":true}]})", false, false},
        {R"({"organizer":{"self":true},"description":"call: https://acme.zoom.us/j/5"})", true, true},
        {R"({"organizer":{"self":true},"conferenceData":{"entryPoints":[{"entryPointType":"video"}]}})", true, true},
        {R"({"organizer":{"self":true},"hangoutLink":"https://meet.google.com/x"})", true, true},
        {R"({"organizer":{"self":true},"location":"https://evilzoom.us/j/1"})", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        server.clearRequests();
        server.on("GET", path, Reply::json(200, c.answer));
        EXPECT_EQ(run(client->isYoursAlone(q("e"))), c.alone);
        EXPECT_EQ(run(client->hasGuestsOrCall(q("e"))), c.guestsOrCall);
        // Each check makes its own request, for just the fields it judges by, so a check that
        // needs a further field must also ask for it.
        ASSERT_EQ(requests().size(), 2u);
        EXPECT_EQ(requests()[0].query.queryItemValue(q("fields"), QUrl::FullyDecoded),
                  q("organizer(email,self),attendees(email,self,resource)"));
        EXPECT_EQ(requests()[1].query.queryItemValue(q("fields"), QUrl::FullyDecoded),
                  q("attendees(email,self,resource),hangoutLink,conferenceData(entryPoints(entryPointType,uri)),"
                    "location,description"));
    }
    // For an event that can't be read, neither check says yes.
    server.on("GET", path, Reply::json(404, "{}"));
    EXPECT_FALSE(run(client->isYoursAlone(q("e"))));
    EXPECT_FALSE(run(client->hasGuestsOrCall(q("e"))));
}

TEST(CalendarBodies, MembersAndValues) {
    const auto object = [](const QByteArray& body) { return QJsonDocument::fromJson(body).object(); };
    // 09:00 to 10:30 two hours east of UTC.
    const QTimeZone east(7200);
    // Adds 0.9 seconds to the local time, so rounding instead of cutting would show as a wrong
    // second in the expected texts.
    const auto local = [&](int h, int m) {
        return Timestamp::fromUnixSeconds(double(QDateTime(QDate(2025, 3, 10), QTime(h, m), east).toSecsSinceEpoch()) + 0.9);
    };
    const QJsonObject planned = object(CalendarClient::plannedEventBody(q("Write"), local(9, 0), local(10, 30), q("plan:AB")));
    // Compared as a whole, so an extra member fails too. 10:30 two hours east of UTC is 08:30 in
    // the body.
    EXPECT_EQ(planned, (QJsonObject{{q("summary"), q("Write")},
                                    {q("description"), q("Added with Brenvix.")},
                                    {q("start"), QJsonObject{{q("dateTime"), q("2025-03-10T07:00:00Z")}}},
                                    {q("end"), QJsonObject{{q("dateTime"), q("2025-03-10T08:30:00Z")}}},
                                    {q("transparency"), q("opaque")},
                                    {q("extendedProperties"), QJsonObject{{q("private"), QJsonObject{{q("brenvixEvent"), q("plan:AB")}}}}}}));

    // The same guest is given twice and comes out twice: the builder writes the list as handed in.
    // The id is the caller's own and travels in the body.
    const QJsonObject booked = object(CalendarClient::bookedEventBody(q("b1"), q("Chat"), local(9, 0), local(10, 0),
                                                                      {q("a@x.com"), q("a@x.com")}, q("book")));
    EXPECT_EQ(keysOf(booked), (QStringList{q("attendees"), q("end"), q("extendedProperties"), q("id"), q("start"), q("summary")}));
    EXPECT_EQ(booked[q("attendees")].toArray(),
              (QJsonArray{QJsonObject{{q("email"), q("a@x.com")}}, QJsonObject{{q("email"), q("a@x.com")}}}));

    // The status is expected through enumText(), so this covers the shape of the body for the
    // three answers; the word "tentative" itself is pinned in the test of respond().
    for (const RSVP answer : {RSVP::accepted, RSVP::tentative, RSVP::declined})
        EXPECT_EQ(object(CalendarClient::answerBody(q("Me@x.com"), answer)),
                  (QJsonObject{{q("attendeesOmitted"), true},
                               {q("attendees"), QJsonArray{QJsonObject{{q("email"), q("Me@x.com")},
                                                                       {q("responseStatus"), enumText(answer)}}}}}));
}

} // namespace
} // namespace brx::calendar_client_test
