// The user's calendar writes (a booking, a hold, a plan's entry) when the
// account's access token has to be renewed first and Google's token endpoint
// fails: the write never leaves, so it is told as not done, no record of a
// write that may have gone is kept, and the next press writes at once,
// without first looking for an earlier try.

#include "day/Booking.h"
#include "day/CalendarPlan.h"
#include "day/HoldTime.h"
#include "day/PlacePlan.h"
#include "foundation/Iso8601.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/HoldPreview.h"
#include "sending/SendReports.h"
#include "service/GoogleAuth.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::unsent_calendar_writes_test {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using Request = FakeHttpServer::Request;

const QString kMe = QStringLiteral("me@firm.example");
const QString kAnn = QStringLiteral("ann@lima.example");
const QString kMail = QStringLiteral("gmail:18c2");
const QString kHeld = QStringLiteral("c1");

Timestamp at(const char* iso) { return *parseISO8601Date(QString::fromLatin1(iso)); }

// Thursday 15:00-16:00, the time Ann proposed.
const DateInterval kSlot{at("2025-03-13T15:00:00Z"), 3600};

struct World : test::ServedModelWithSecrets {
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    std::shared_ptr<GoogleAuth> auth;

    World() {
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.softSounds = false;
        });
        // Tuesday.
        test::setNow(*model, at("2025-03-11T16:20:00Z"));
        GoogleAccount account = test::signedInGoogleAccount(*model, kMe);
        auth = account.auth;
        // The access token runs out within the minute: every request renews
        // it first.
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("ya29.old"), QStringLiteral("1//r"),
                                           world.clock.now() + 30, std::nullopt});
        sourcesState(*model).setGoogleAccounts({account});
        setBusyTimesLoader([](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> {
            co_return std::vector<DateInterval>{};
        });
        Loop held = test::loop(kHeld);
        held.title = QStringLiteral("Budget for Q3");
        coreState(*model).setLoops({test::proposedTimeReply(kMail, kAnn, kSlot), held});

        // Busy reads and looks by a marker find nothing; an insert gives
        // back the id it was sent with, or one of its own.
        server.on("GET", test::kCalendarEventsPath, Reply::json(200, R"({"items":[]})"));
        server.on("POST", test::kCalendarEventsPath, [](const Request& r) {
            const QString id = r.json()[QStringLiteral("id")].toString();
            return Reply::json(200, R"({"id":")" + (id.isEmpty() ? QStringLiteral("e1") : id).toUtf8() + R"("})");
        });
    }
    ~World() { setBusyTimesLoader({}); }

    int inserts() const {
        int n = 0;
        for (const Request& r : server.requests())
            n += r.method == "POST" && r.path == test::kCalendarEventsPath;
        return n;
    }
    // Reads of one event, or of the events a write marked: the looks for an
    // earlier try that may have written.
    int looks() const {
        int n = 0;
        for (const Request& r : server.requests())
            n += r.method == "GET" && (r.path.startsWith(test::kCalendarEventsPath + u'/') ||
                                       r.query.hasQueryItem(QStringLiteral("privateExtendedProperty")));
        return n;
    }
    // Every record of a write that may have gone, of any kind.
    size_t maybeWritten() const {
        return sending::loadedSendReports(*model).mayHaveGone.size() + dayState(*model).holdsMaybeWritten.size() +
               dayState(*model).plansMaybeWritten.size();
    }
    QString problem() const { return listState(*model).lastError().value_or(QString()); }
    QString toast() const { return coreState(*model).toast() ? coreState(*model).toast()->text : QString(); }
    QString holdPreviewText() const {
        const std::optional<HoldPreview> preview = dayState(*model).holdPreview();
        return preview && preview->state.text ? *preview->state.text : QString();
    }
};

struct Write {
    const char* name;
    std::function<void(World&)> press;
    // What tells the user it was not done, and what shows it was done.
    std::function<QString(const World&)> told;
    QString notDone;
    std::function<bool(const World&)> done;
};

TEST(UnsentCalendarWrites, ATokenThatCantBeRenewedWritesNothingAndTheNextPressWritesAtOnce) {
    const Write writes[] = {
        {"a booking",
         [](World& w) { test::finish(day::carryOutBooking(*w.model, kMail, kSlot, std::nullopt)); },
         [](const World& w) { return w.problem(); }, QStringLiteral("Couldn't book it: "),
         [](const World& w) { return findLoop(*w.model, kMail)->booked.has_value(); }},
        {"a hold",
         [](World& w) {
             test::finish(day::previewHold(w.model.get(), kHeld, std::nullopt));
             test::finish(day::confirmHold(w.model.get()));
         },
         [](const World& w) { return w.holdPreviewText(); }, QStringLiteral("Couldn't add the hold: "),
         [](const World& w) { return findLoop(*w.model, kHeld)->hold.has_value(); }},
        {"a plan's entry",
         [](World& w) {
             const std::optional<day::CalendarPlan> plan =
                 day::CalendarPlan::parse(u"call mom at 3", coreState(*w.model).exactNow);
             ASSERT_TRUE(plan);
             test::finish(day::addToCalendar(w.model.get(), *plan));
         },
         [](const World& w) { return w.toast(); }, QStringLiteral("Couldn't add the hold: "),
         [](const World& w) { return w.toast().startsWith(u"Added to your calendar: "); }},
    };
    const struct {
        const char* name;
        Reply answer;
    } renewals[] = {
        {"a 500", Reply::json(500, R"({"error":"internal_failure"})")},
        {"the answer lost", Reply::close()},
    };
    for (const Write& write : writes) {
        for (const auto& renewal : renewals) {
            SCOPED_TRACE(write.name);
            SCOPED_TRACE(renewal.name);
            World w;
            w.server.on("POST", test::kGoogleTokenPath, renewal.answer);
            write.press(w);
            EXPECT_EQ(w.inserts(), 0);
            EXPECT_EQ(w.maybeWritten(), 0u);
            const QString told = write.told(w);
            EXPECT_TRUE(told.startsWith(write.notDone)) << test::str(told);
            EXPECT_FALSE(told.contains(u"may already")) << test::str(told);
            EXPECT_FALSE(told.contains(u"try again shortly")) << test::str(told);
            EXPECT_FALSE(write.done(w));

            w.server.on("POST", test::kGoogleTokenPath,
                        Reply::json(200, R"({"access_token":"ya29.new","expires_in":3599})"));
            w.server.clearRequests();
            write.press(w);
            EXPECT_EQ(w.inserts(), 1);
            EXPECT_EQ(w.looks(), 0) << "nothing to look for";
            EXPECT_TRUE(write.done(w));
            EXPECT_EQ(w.maybeWritten(), 0u);
        }
    }
}

} // namespace
} // namespace brx::unsent_calendar_writes_test
