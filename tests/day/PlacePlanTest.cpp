// Placing a plan on the calendar against a fake Calendar API that records
// every request: the writes one after the other with one shared marker, the
// toast and its Undo list, the app's lists kept right without a read, a
// write that fails half way, a lost answer found again by its marker, and
// the plans that write nothing.

#include "day/PlacePlan.h"

#include "day/HoldTexts.h"
#include "day/UndoLast.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/HeldTime.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/ServedModel.h"
#include "tests/support/UnsureAnswers.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTime>
#include <QTimeZone>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unicode/listformatter.h>
#include <vector>

namespace brx::place_plan_test {
namespace {

using day::CalendarPlan;
using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kMe = QStringLiteral("me@firm.example");
const QTimeZone kNewYork("America/New_York");
const QDate kTuesday(2024, 6, 11);
const QDate kNextMonday(2024, 6, 17);
// Asked on Tuesday 11 June, this gives three holds of an hour at nine on Monday 17, Wednesday 19
// and Friday 21 June.
const char* const kThreeMornings = "make time for writing 3 times next week in the mornings";

// Turns New York wall-clock time into a moment. In June that is four hours behind UTC, so 10:00
// becomes 14:00 UTC.
Timestamp ny(QDate day, int hour, int minute = 0) {
    return Timestamp::fromUnixSeconds(double(QDateTime(day, QTime(hour, minute), kNewYork).toSecsSinceEpoch()));
}

// Whole seconds in UTC, in the exact form the requests use, because the tests compare the strings:
// nine on Wednesday 19 June is 2024-06-19T13:00:00Z.
QString iso(Timestamp t) {
    return QDateTime::fromSecsSinceEpoch(qint64(t.unixSeconds()), QTimeZone::utc()).toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'");
}

// "Mon 9:00 AM, Wed 9:00 AM, and Fri 9:00 AM" as ICU joins the three.
QString icuAndList(const QStringList& items) {
    UErrorCode status = U_ZERO_ERROR;
    // createInstance hands over ownership of the formatter, so the unique_ptr has to free it.
    std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(icu::Locale("en_US"), ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
    std::vector<icu::UnicodeString> texts;
    // QString and UnicodeString both hold UTF-16, so the units are passed on as they are, with an
    // explicit length and no conversion.
    for (const QString& item : items)
        texts.push_back(icu::UnicodeString(reinterpret_cast<const UChar*>(item.utf16()), int32_t(item.size())));
    icu::UnicodeString out;
    formatter->format(texts.data(), int32_t(texts.size()), out, status);
    // ICU carries an error along in the status it is given, so one check at the end covers both
    // creating the formatter and using it.
    EXPECT_TRUE(U_SUCCESS(status));
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

// A model wired to the fake calendar server at a fixed Tuesday morning. The handlers read the
// reply fields when a request comes in, so a test can set them after construction and change them
// between two plans.
struct PlanWorld : test::ServedModelWithSecrets {
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"America/New_York"};
    // Used both as the model's clock and as the moment that phrases are parsed against; if the two
    // differed, "tomorrow" and "next week" could mean other days than the tests expect.
    Timestamp now = ny(kTuesday, 10);
    // What the busy listing answers, and the answers of the inserts in turn
    // (the last one repeated; none: "e1", "e2", ... in order).
    Reply busy = Reply::json(200, R"({"items":[]})");
    std::vector<Reply> inserts;
    // What the listing of a marker answers.
    Reply marked = Reply::json(200, R"({"items":[]})");

    // Without a connection, neither the preferences nor the sources get an account, which is how
    // the case of no Google account is set up.
    explicit PlanWorld(bool connected = true) {
        test::setNow(*model, now);
        coreState(*model).mutatePrefs([connected](Preferences& p) {
            p.demoMode = false;
            // Pinned, so that the nine o'clock starts expected below don't hang on the default
            // preferences.
            p.morningHour = 9;
            p.morningMinute = 0;
            if (connected)
                p.googleAccounts = {kMe};
        });
        if (connected) sourcesState(*model).setGoogleAccounts({test::signedInGoogleAccount(*model, kMe)});
        // Busy reads and marker lookups are both a GET on the same path; only the private property
        // in the query tells them apart.
        server.on("GET", test::kCalendarEventsPath, [this](const FakeHttpServer::Request& r) {
            return r.query.hasQueryItem(QStringLiteral("privateExtendedProperty")) ? marked : busy;
        });
        // The captures of this lambda are const, so the running count sits behind a pointer, where
        // it can be raised and is shared by copies of the handler.
        server.on("POST", test::kCalendarEventsPath, [this, n = std::make_shared<int>(0)](const FakeHttpServer::Request&) {
            const int at = (*n)++;
            if (inserts.empty())
                return Reply::json(200, QStringLiteral(R"({"id":"e%1"})").arg(at + 1).toUtf8());
            // Past the end of the list the last answer is repeated: with three answers, a fourth
            // write has index 3 and gets the one at index 2. The empty list is dealt with above,
            // so size() - 1 can't wrap around.
            return inserts[std::min<std::size_t>(std::size_t(at), inserts.size() - 1)];
        });
    }

    // Runs the task to its end, so a test can look at the requests and the model straight
    // afterwards.
    void place(const CalendarPlan& plan) { test::finish(day::addToCalendar(model.get(), plan)); }
    // A phrase that doesn't parse fails the test, but the assertion returns only from this helper;
    // the calling test goes on to its own checks.
    void place(const char* text) {
        const std::optional<CalendarPlan> plan = CalendarPlan::parse(QString::fromUtf8(text), now, Calendar{kNewYork});
        ASSERT_TRUE(plan) << text;
        place(*plan);
    }

    // By default a GET here means a busy read; with markedListing it means a lookup by marker.
    // Writes carry the marker in their body, not in the query, so the default finds them.
    std::vector<FakeHttpServer::Request> sent(const char* method, bool markedListing = false) const {
        std::vector<FakeHttpServer::Request> out;
        for (const auto& r : server.requests())
            if (r.method == method &&
                r.query.hasQueryItem(QStringLiteral("privateExtendedProperty")) == markedListing)
                out.push_back(r);
        return out;
    }
    QString toastText() const {
        return coreState(*model).toast() ? coreState(*model).toast()->text : QString();
    }
    // Without a toast the list is empty, just as for a toast that offers nothing to undo.
    std::vector<QString> undoIds() const {
        std::vector<QString> ids;
        if (coreState(*model).toast())
            for (const HoldRef& h : coreState(*model).toast()->undoCalendar)
                ids.push_back(h.eventID);
        return ids;
    }
    std::vector<QString> heldIds() const {
        std::vector<QString> ids;
        for (const HeldTime& h : dayState(*model).heldTimes())
            ids.push_back(h.id);
        return ids;
    }
};

// A missing key at any level gives an empty string instead of an error, so tests can read the
// marker of any request.
QString markerOf(const FakeHttpServer::Request& r, const char* key) {
    return r.json()[QStringLiteral("extendedProperties")].toObject()[QStringLiteral("private")].toObject()[QLatin1String(key)].toString();
}

TEST(PlacePlan, ThreeMorningsNextWeekAreThreeHoldsOfOnePlan) {
    PlanWorld w;
    w.place(kThreeMornings);

    const auto posts = w.sent("POST");
    ASSERT_EQ(posts.size(), 3u);
    const QString planId = markerOf(posts[0], "brenvixHold");
    // The marker is "plan:" and an uppercase UUID without braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^plan:[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(planId)
                    .hasMatch())
        << planId.toStdString();
    const Timestamp starts[] = {ny(kNextMonday, 9), ny(kNextMonday.addDays(2), 9), ny(kNextMonday.addDays(4), 9)};
    for (std::size_t n = 0; n < posts.size(); ++n) {
        SCOPED_TRACE(n);
        const QJsonObject body = posts[n].json();
        // One marker for all three writes ties them together as a plan. It also means that the
        // marker alone can't tell one entry from another.
        EXPECT_EQ(markerOf(posts[n], "brenvixHold"), planId);
        EXPECT_EQ(body[QStringLiteral("summary")].toString(), u"Writing");
        EXPECT_EQ(body[QStringLiteral("description")].toString(), u"Set aside with Brenvix.");
        EXPECT_EQ(body[QStringLiteral("visibility")].toString(), u"private");
        // Start and end are compared as UTC text: the first hold runs from 13:00 to 14:00 UTC on
        // 17 June.
        EXPECT_EQ(body[QStringLiteral("start")].toObject()[QStringLiteral("dateTime")].toString(), iso(starts[n]));
        EXPECT_EQ(body[QStringLiteral("end")].toObject()[QStringLiteral("dateTime")].toString(), iso(starts[n] + 3600));
    }

    EXPECT_EQ(w.toastText(), QStringLiteral("Held 3 times: ") +
                                 icuAndList({QStringLiteral("Mon 9:00\u202FAM"), QStringLiteral("Wed 9:00\u202FAM"),
                                             QStringLiteral("Fri 9:00\u202FAM")}));
    // The check above follows whatever the linked ICU does; this one pins the words themselves,
    // including the narrow no-break space before AM.
    EXPECT_EQ(w.toastText(), u"Held 3 times: Mon 9:00\u202FAM, Wed 9:00\u202FAM, and Fri 9:00\u202FAM");
    EXPECT_EQ(w.undoIds(), (std::vector<QString>{"e1", "e2", "e3"}));
    ASSERT_EQ(coreState(*w.model).toast()->undoCalendar.size(), 3u);
    // The whole entry, not just its id: Undo gets the account and the times of the event as well.
    EXPECT_EQ(coreState(*w.model).toast()->undoCalendar[1],
              (HoldRef{QStringLiteral("e2"), kMe, starts[1], starts[1] + 3600}));

    // Known at once, before any calendar read: held times and the cached
    // busy times, so a second plan while the cache is fresh goes around them.
    EXPECT_EQ(w.heldIds(), (std::vector<QString>{"e1", "e2", "e3"}));
    for (const HeldTime& h : dayState(*w.model).heldTimes()) {
        EXPECT_EQ(h.heldFor, planId);
        EXPECT_FALSE(h.isEvent);
        EXPECT_EQ(h.title, u"Writing");
    }
    // Drops the requests of the first plan, so the counts below are for the second one alone.
    w.server.clearRequests();
    w.place(kThreeMornings);
    EXPECT_TRUE(w.sent("GET").empty()) << "the cached busy times are used";
    const auto again = w.sent("POST");
    ASSERT_EQ(again.size(), 3u);
    // Nine to ten on Monday is held by the first plan, so the second one starts at ten.
    EXPECT_EQ(again[0].json()[QStringLiteral("start")].toObject()[QStringLiteral("dateTime")].toString(),
              iso(ny(kNextMonday, 10)));
    EXPECT_NE(markerOf(again[0], "brenvixHold"), planId) << "each call has its own plan id";
    // The counter of the insert handler runs on, so the second plan gets e4 to e6 and its holds
    // are added to the first three.
    EXPECT_EQ(dayState(*w.model).heldTimes().size(), 6u);
}

TEST(PlacePlan, AFailedWriteStopsThePlanAndUndoKeepsWhatWasWritten) {
    const struct {
        const char* what;
        Reply failure;
        const char* text;
    } cases[] = {
        {"a refused write", Reply::json(400, R"({"error":{"code":400,"message":"Bad Request"}})"),
         "Couldn't add the hold: "},
        {"a read-only connection",
         Reply::json(403, R"({"error":{"code":403,"status":"PERMISSION_DENIED","details":[{"reason":"ACCESS_TOKEN_SCOPE_INSUFFICIENT"}]}})"),
         "Brenvix can't add to your calendar yet: your Google connection only lets it read it. Reconnect Google in "
         "Settings \u2192 Accounts to allow it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlanWorld w;
        // The third answer would be a success, so a plan that went on after the failure would show
        // up as a third write and a second id to undo.
        w.inserts = {Reply::json(200, R"({"id":"e1"})"), c.failure, Reply::json(200, R"({"id":"e3"})")};
        w.place(kThreeMornings);
        EXPECT_EQ(w.sent("POST").size(), 2u) << "the third is never sent";
        EXPECT_TRUE(w.sent("GET", /*markedListing=*/true).empty()) << "a refusal is no lost answer";
        EXPECT_TRUE(w.toastText().startsWith(QString::fromUtf8(c.text))) << w.toastText().toStdString();
        // The hold already written isn't taken back: it stays on the calendar and in the app's
        // list, and the failure notice still offers to undo it.
        EXPECT_EQ(w.undoIds(), (std::vector<QString>{"e1"}));
        EXPECT_EQ(w.heldIds(), (std::vector<QString>{"e1"}));
    }
}

TEST(PlacePlan, ALostAnswerIsLookedForByItsMarkerBeforeItCountsAsFailed) {
    // 13:00 to 14:00 UTC on 19 June is nine to ten in New York, the slot of the second hold.
    const QString foundEvent = QStringLiteral(R"({"items":[{"id":"found2","start":{"dateTime":"2024-06-19T13:00:00Z"},)"
                                              R"("end":{"dateTime":"2024-06-19T14:00:00Z"}}]})");
    // In each case the second of three writes gets no clear answer. If the lookup finds it, the
    // plan goes on to the third write; if not, the plan stops after two.
    const struct {
        const char* what;
        Reply lost;
        Reply marked;
        std::vector<QString> undo;
        int posts;
        const char* toast; // how the notice begins
    } cases[] = {
        {"dropped after the request was read, found", Reply::close(), Reply::json(200, foundEvent.toUtf8()),
         {"e1", "found2", "e3"}, 3, "Held 3 times: "},
        {"a server error, found", Reply::json(503, "{}"), Reply::json(200, foundEvent.toUtf8()),
         {"e1", "found2", "e3"}, 3, "Held 3 times: "},
        {"a 200 that is not JSON, found", Reply::json(200, "<html>OK</html>"), Reply::json(200, foundEvent.toUtf8()),
         {"e1", "found2", "e3"}, 3, "Held 3 times: "},
        {"dropped, not there", Reply::close(), Reply::json(200, R"({"items":[]})"), {"e1"}, 2,
         "Couldn't add the hold: "},
        // Told it couldn't be checked: the plan asked for again looks first.
        {"dropped, the listing fails too", Reply::close(), Reply::json(500, "{}"), {"e1"}, 2,
         "Part of the plan may already be on your calendar: Google didn't confirm it and Brenvix couldn't check."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlanWorld w;
        w.inserts = {Reply::json(200, R"({"id":"e1"})"), c.lost, Reply::json(200, R"({"id":"e3"})")};
        w.marked = c.marked;
        w.place(kThreeMornings);
        const auto posts = w.sent("POST");
        // Three writes are e1, the lost one and e3; sending the lost one again would make a
        // fourth.
        ASSERT_EQ(int(posts.size()), c.posts) << "the lost write reached the server once";
        const auto listings = w.sent("GET", /*markedListing=*/true);
        // The number of lookups isn't fixed here, only that there is one and what the first one
        // asks for.
        ASSERT_FALSE(listings.empty());
        // Decoded in full, since the "=" in this value and the colons in the times may be
        // percent-encoded in the URL.
        EXPECT_EQ(listings[0].query.queryItemValue(QStringLiteral("privateExtendedProperty"), QUrl::FullyDecoded),
                  QStringLiteral("brenvixHold=") + markerOf(posts[0], "brenvixHold"));
        // The window is exactly the slot of the lost entry. All three entries share the marker, so
        // without the window the lookup would also match the first hold and take it for the lost
        // one.
        EXPECT_EQ(listings[0].query.queryItemValue(QStringLiteral("timeMin"), QUrl::FullyDecoded),
                  iso(ny(kNextMonday.addDays(2), 9)));
        EXPECT_EQ(listings[0].query.queryItemValue(QStringLiteral("timeMax"), QUrl::FullyDecoded),
                  iso(ny(kNextMonday.addDays(2), 10)));
        EXPECT_EQ(w.undoIds(), c.undo);
        EXPECT_EQ(w.heldIds(), c.undo);
        EXPECT_TRUE(w.toastText().startsWith(QString::fromUtf8(c.toast))) << w.toastText().toStdString();
    }
}

TEST(PlacePlan, ThePlanAskedForAgainAfterALostWriteTakesItUpAndWritesNothingTwice) {
    PlanWorld w;
    w.inserts = {Reply::json(200, R"({"id":"e1"})"), Reply::close(), Reply::json(200, R"({"id":"e3"})")};
    w.place(kThreeMornings);
    ASSERT_EQ(w.sent("POST").size(), 2u);
    // The lookup after the lost write came back empty, yet the plan is remembered. An empty
    // listing is enough to report a failure, but not to forget that the write may have been made.
    ASSERT_EQ(dayState(*w.model).plansMaybeWritten.size(), 1u) << "the lost write may have been made";
    const QString planId = markerOf(w.sent("POST")[0], "brenvixHold");

    // The lost write turns out to have been made; the third never was.
    const Timestamp starts[] = {ny(kNextMonday, 9), ny(kNextMonday.addDays(2), 9), ny(kNextMonday.addDays(4), 9)};
    // Takes the place of the world's GET answer and goes by the start of the window: Monday's and
    // Wednesday's holds are there, Friday's isn't. It ignores the marker, so a busy read would get
    // an answer too; the check further down rules that out.
    w.server.on("GET", test::kCalendarEventsPath, [&](const FakeHttpServer::Request& r) {
        const QString from = r.query.queryItemValue(QStringLiteral("timeMin"), QUrl::FullyDecoded);
        for (const auto& [start, id] : {std::pair{starts[0], "e1"}, std::pair{starts[1], "found2"}})
            if (from == iso(start))
                return Reply::json(200, QStringLiteral(R"({"items":[{"id":"%1"}]})").arg(QLatin1String(id)).toUtf8());
        return Reply::json(200, R"({"items":[]})");
    });
    w.server.clearRequests();
    w.place(kThreeMornings);
    // Even the first hold, which was confirmed, is looked for again.
    EXPECT_EQ(w.sent("GET", /*markedListing=*/true).size(), 3u) << "each entry looked for";
    EXPECT_TRUE(w.sent("GET").empty()) << "no busy read: the times are those of the first call";
    const auto posts = w.sent("POST");
    // Only Friday's hold is written, under the marker of the first call. The insert counter stands
    // at two by now, so this write gets the third answer, e3.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(markerOf(posts[0], "brenvixHold"), planId);
    EXPECT_EQ(posts[0].json()[QStringLiteral("start")].toObject()[QStringLiteral("dateTime")].toString(), iso(starts[2]));
    EXPECT_TRUE(w.toastText().startsWith(u"Held 3 times: ")) << w.toastText().toStdString();
    EXPECT_EQ(w.undoIds(), (std::vector<QString>{"e1", "found2", "e3"}));
    EXPECT_EQ(w.heldIds(), (std::vector<QString>{"e1", "found2", "e3"}));
    // With all three entries accounted for, the plan is forgotten, so asking for the same thing
    // later starts a new one.
    EXPECT_TRUE(dayState(*w.model).plansMaybeWritten.empty());
}

// An entry that may have been written, then a look for it that fails in
// any way, then a look that finds it: one entry in all, and the notice says
// it couldn't be checked. So too when the write's own answer says nothing
// sure of it.
TEST(PlacePlan, AFailedLookOrAnUnsureAnswerNeverWritesAnEntryTwice) {
    // Asks for the same plan three times in one world: the write has no sure answer, then the
    // lookup fails, then it finds the event. An assertion that fails in here ends only this run,
    // and the other kinds of answer are still tried.
    const auto run = [](const char* name, const Reply& insert, const Reply& secondLook) {
        SCOPED_TRACE(name);
        PlanWorld w;
        w.inserts = {insert};
        w.place("call mom at 3");
        // At this point the lookup still gives the world's default, an empty listing, and the plan
        // is kept all the same.
        ASSERT_EQ(dayState(*w.model).plansMaybeWritten.size(), 1u);
        w.marked = secondLook;
        w.place("call mom at 3");
        // Counts the writes of both calls, as the requests aren't cleared. A failed lookup can't
        // show that the entry is missing, so writing again could put it on the calendar twice.
        EXPECT_EQ(w.sent("POST").size(), 1u);
        EXPECT_TRUE(w.toastText().startsWith(u"Part of the plan may already be on your calendar: "))
            << w.toastText().toStdString();
        // Still remembered, so that the next call looks again instead of starting afresh.
        EXPECT_EQ(dayState(*w.model).plansMaybeWritten.size(), 1u);
        w.marked = Reply::json(200, R"({"items":[{"id":"found1"}]})");
        w.place("call mom at 3");
        EXPECT_EQ(w.sent("POST").size(), 1u);
        EXPECT_EQ(w.undoIds(), (std::vector<QString>{"found1"}));
        EXPECT_TRUE(dayState(*w.model).plansMaybeWritten.empty());
    };
    // One side varies while the other stays fixed: first different failed lookups after a dropped
    // write, then different unsure write answers with a lookup that is dropped.
    for (const test::UnsureAnswer& look : test::failedLooks(R"({"kind":"calendar#events"})"))
        run(look.name, Reply::close(), look.reply);
    for (const test::UnsureAnswer& answer : test::unsureWriteAnswers(R"({"kind":"calendar#event"})"))
        run(answer.name, answer.reply, Reply::close());
}

// Events and holds carry their marker under different keys. The lookup has to use the key the
// write used, or it would miss the event and report a failure for something that is on the
// calendar.
TEST(PlacePlan, ALostEventIsLookedForByTheEventMarker) {
    PlanWorld w;
    w.inserts = {Reply::close()};
    w.marked = Reply::json(200, R"({"items":[{"id":"found1"}]})");
    w.place("call mom at 3");
    ASSERT_EQ(w.sent("POST").size(), 1u);
    const auto listings = w.sent("GET", /*markedListing=*/true);
    ASSERT_EQ(listings.size(), 1u);
    EXPECT_EQ(listings[0].query.queryItemValue(QStringLiteral("privateExtendedProperty"), QUrl::FullyDecoded),
              QStringLiteral("brenvixEvent=") + markerOf(w.sent("POST")[0], "brenvixEvent"));
    EXPECT_EQ(w.undoIds(), (std::vector<QString>{"found1"}));
    EXPECT_TRUE(w.toastText().startsWith(u"Added to your calendar: ")) << w.toastText().toStdString();
}

TEST(PlacePlan, PlansThatWriteNothing) {
    // One event from midnight to midnight in New York, 04:00 UTC on 12 June to 04:00 UTC on 13
    // June, so no hour of that Wednesday is free.
    const QString allWednesday =
        QStringLiteral(R"({"items":[{"id":"b","start":{"dateTime":"%1"},"end":{"dateTime":"%2"}}]})")
            .arg(iso(ny(kTuesday.addDays(1), 0)), iso(ny(kTuesday.addDays(2), 0)));
    // Built by hand instead of from a phrase: one hold of an hour, at any time of the day whose
    // midnight is given.
    const CalendarPlan emailWednesday{QStringLiteral("Email"),
                                      CalendarPlan::Hold{1, 3600, {ny(kTuesday.addDays(1), 0)}, CalendarPlan::Part::any}};
    const struct {
        const char* what;
        bool connected;
        Reply busy;
        const char* toast;
    } cases[] = {
        {"no Google account", false, Reply::json(200, R"({"items":[]})"), "Connect Google to add things to your calendar"},
        {"the busy read fails", true, Reply::json(500, "{}"), "Couldn't read your calendar. Try again in a moment."},
        {"no free time that day", true, Reply::json(200, allWednesday.toUtf8()), "No free 1 h left for email then"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlanWorld w(c.connected);
        w.busy = c.busy;
        // The plan needs a free time, so the busy times come before any write. If that read fails,
        // the plan stops; taking the calendar for empty could put the hold on top of a meeting.
        w.place(emailWednesday);
        EXPECT_TRUE(w.sent("POST").empty());
        EXPECT_EQ(w.toastText(), QString::fromUtf8(c.toast));
        EXPECT_TRUE(w.undoIds().empty());
        EXPECT_TRUE(dayState(*w.model).heldTimes().empty());
    }
}

TEST(PlacePlan, AFixedTimeGoesAtItsTimeAsAnEventOrAHold) {
    // At ten on Tuesday, "at 3" means 15:00 the same day, and without a length it lasts an hour.
    // The second phrase gives both: 15:00 on Wednesday for 7200 seconds.
    const struct {
        const char* text;
        Timestamp start;
        double length;
        const char* marker;
        const char* toast;
        bool isEvent;
    } cases[] = {
        {"call mom at 3", ny(kTuesday, 15), 3600, "brenvixEvent", "Added to your calendar: ", true},
        {"block 2 hours tomorrow at 3pm for planning", ny(kTuesday.addDays(1), 15), 7200, "brenvixHold",
         "Held on your calendar: ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PlanWorld w;
        w.place(c.text);
        EXPECT_TRUE(w.sent("GET").empty()) << "no free time is looked up";
        const auto posts = w.sent("POST");
        ASSERT_EQ(posts.size(), 1u);
        // The value has the same form for both kinds; only the key tells an event from a hold.
        EXPECT_TRUE(markerOf(posts[0], c.marker).startsWith(u"plan:"));
        const QJsonObject body = posts[0].json();
        EXPECT_EQ(body[QStringLiteral("start")].toObject()[QStringLiteral("dateTime")].toString(), iso(c.start));
        EXPECT_EQ(body[QStringLiteral("end")].toObject()[QStringLiteral("dateTime")].toString(), iso(c.start + c.length));
        if (!c.isEvent) {
            EXPECT_EQ(body[QStringLiteral("description")].toString(), u"Set aside with Brenvix.");
        }
        // The label comes from slotLabel itself, so this pins the opening words and the slot that
        // is named, not how the time is written.
        EXPECT_EQ(w.toastText(), QString::fromUtf8(c.toast) +
                                     day::slotLabel(DateInterval{c.start, c.length}, w.now, Calendar{kNewYork}));
        ASSERT_EQ(dayState(*w.model).heldTimes().size(), 1u);
        EXPECT_EQ(dayState(*w.model).heldTimes()[0].isEvent, c.isEvent);
        EXPECT_EQ(w.undoIds(), (std::vector<QString>{"e1"}));
        // Cached busy times spare a later plan its read, as the first test shows. An entry holding
        // only this event would make the rest of the calendar look free.
        EXPECT_TRUE(dayState(*w.model).busyTimes.empty()) << "busy times never read get no cached entry";
    }
}

// Enabled once Undo takes holds off through the calendar client.
TEST(PlacePlan, UndoTakesThePlansHoldsOff) {
    PlanWorld w;
    w.server.on("DELETE", test::kCalendarEventsPath + QStringLiteral("/e1"), Reply::json(204, ""));
    w.server.on("DELETE", test::kCalendarEventsPath + QStringLiteral("/e2"), Reply::json(204, ""));
    w.server.on("DELETE", test::kCalendarEventsPath + QStringLiteral("/e3"), Reply::json(204, ""));
    w.place(kThreeMornings);
    // The call returns before the deletes are done, so the checks below have to keep the event
    // loop turning until they have arrived.
    sending::undoLast(*w.model);
    EXPECT_TRUE(test::spinUntil([&] { return w.sent("DELETE").size() == 3u; }));
    const auto deletes = w.sent("DELETE");
    ASSERT_EQ(deletes.size(), 3u);
    // The first and last paths show that the holds are taken off in the order they were written.
    EXPECT_EQ(deletes[0].path, test::kCalendarEventsPath + QStringLiteral("/e1"));
    EXPECT_EQ(deletes[2].path, test::kCalendarEventsPath + QStringLiteral("/e3"));
    // Waited for separately: the third request having reached the server doesn't mean that its
    // answer has been handled and the list updated.
    EXPECT_TRUE(test::spinUntil([&] { return dayState(*w.model).heldTimes().empty(); }));
}

} // namespace
} // namespace brx::place_plan_test
