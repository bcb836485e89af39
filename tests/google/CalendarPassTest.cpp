// One Google pass of a connected account against the fake Google servers
// leaves the day's meetings, held times and busy blocks and the coming
// invitations in the model; a failed day read is the account's problem and
// skips the invitations.

#include "foundation/Iso8601.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "shell/GoogleSync.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>
#include <memory>

namespace brx::calendar_pass_test {
namespace {

using Reply = test::FakeHttpServer::Reply;

const QString kMe = QStringLiteral("me@firm.example");

QString iso(Timestamp t) { return formatISO8601Date(t); }

// The fixture signs the account in before any test body runs, so a test only has to set the
// replies for the events path and call sync().
struct World : test::ServedModelWithSecrets {
    test::FakeMailbox mailbox{server, kMe};
    std::shared_ptr<GoogleAuth> auth;
    Timestamp now;
    World() {
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.googleAccounts = {kMe};
        });
        // The fixed start makes the event times repeatable. It is 06:13:20 UTC, and the day's
        // events in the first test end at now + 9600 seconds, 08:53:20, so they stay within the
        // same UTC day.
        now = Timestamp::fromUnixSeconds(1778307200);
        coreState(*model).exactNow = now;
        GoogleAccount account = test::signedInGoogleAccount(*model, kMe);
        account.aliasesReadAt = now;
        // The pass runs on this shared authorisation, the same object the stored account holds, so
        // sync() names the account by it.
        auth = account.auth;
        sourcesState(*model).setGoogleAccounts({account});
    }
    void sync() { test::finish(google::syncGoogleAccount(*model, auth)); }
    // Both calendar reads go to the same path, so the page size is what tells them apart: "50" is
    // the day's read and "250" the invitations'. Each matching request adds one.
    int listings(const char* pageSize) const {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.path == test::kCalendarEventsPath && r.query.queryItemValue(QStringLiteral("maxResults")) == pageSize;
        return n;
    }
};

TEST(CalendarPass, TheDayAndTheInvitationsReachTheModel) {
    World w;
    // The offsets are seconds from now, and rest is raw JSON that must start with its own comma
    // because it follows the end object directly.
    const auto timed = [&](const QString& id, double from, double to, const QString& rest) {
        return QStringLiteral(R"({"id":"%1","start":{"dateTime":"%2"},"end":{"dateTime":"%3"}%4})")
            .arg(id, iso(w.now + from), iso(w.now + to), rest);
    };
    // One event of each sort: m1 has an attendee and becomes a meeting, h1 carries the private
    // hold property and becomes a held time, and b1 has neither and becomes a busy block.
    const QString day = QStringLiteral(R"({"items":[%1,%2,%3]})")
                            .arg(timed(QStringLiteral("m1"), 3600, 7200, QStringLiteral(R"(,"summary":"Sync","attendees":[{"email":"ana@x.com"}])")),
                                 timed(QStringLiteral("h1"), 7200, 9000,
                                       QStringLiteral(R"(,"extendedProperties":{"private":{"brenvixHold":"c1"}})")),
                                 timed(QStringLiteral("b1"), 9000, 9600, QStringLiteral(R"(,"summary":"Dentist")")));
    // This event starts a day later, and the user's own attendee entry still says needsAction,
    // which makes it an invitation waiting for an answer.
    const QString invitations =
        QStringLiteral(R"({"items":[%1]})")
            .arg(timed(QStringLiteral("i1"), 86400, 90000,
                       QStringLiteral(R"(,"summary":"Roadmap","organizer":{"email":"ana@x.com","displayName":"Ana"},)"
                                      R"("attendees":[{"email":"me@firm.example","self":true,"responseStatus":"needsAction"}])")));
    w.server.on("GET", test::kCalendarEventsPath, [&](const test::FakeHttpServer::Request& r) {
        return Reply::json(200, (r.query.queryItemValue(QStringLiteral("maxResults")) == u"50" ? day : invitations).toUtf8());
    });
    w.sync();

    // One request of each size shows that both reads ran, and neither was repeated.
    EXPECT_EQ(w.listings("50"), 1);
    EXPECT_EQ(w.listings("250"), 1);
    ASSERT_EQ(coreState(*w.model).meetings().size(), 1u);
    EXPECT_EQ(coreState(*w.model).meetings()[0].title, QStringLiteral("Sync"));
    ASSERT_EQ(dayState(*w.model).heldTimes().size(), 1u);
    // The held time takes its heldFor from the value of the event's private property.
    EXPECT_EQ(dayState(*w.model).heldTimes()[0].heldFor, QStringLiteral("c1"));
    ASSERT_EQ(dayState(*w.model).busyBlocks().size(), 1u);
    EXPECT_EQ(dayState(*w.model).busyBlocks()[0].title, QStringLiteral("Dentist"));
    EXPECT_TRUE(dayState(*w.model).calendarRead());
    // The loop's identifier joins the account's address and the event's id, so both are needed to
    // find it.
    EXPECT_NE(findLoop(*w.model, QStringLiteral("invite:me@firm.example:i1")), nullptr);
    EXPECT_FALSE(listState(*w.model).lastError());
}

TEST(CalendarPass, AFailedDayReadIsTheAccountsProblemAndSkipsTheInvitations) {
    World w;
    // The same refusal answers both page sizes, so the missing "250" request below comes from the
    // pass stopping and not from the reply chosen.
    w.server.on("GET", test::kCalendarEventsPath, Reply::json(400, R"({"error":{"message":"bad"}})"));
    w.sync();
    EXPECT_EQ(w.listings("50"), 1);
    EXPECT_EQ(w.listings("250"), 0);
    EXPECT_FALSE(dayState(*w.model).calendarRead());
    EXPECT_TRUE(listState(*w.model).lastError());
}

} // namespace
} // namespace brx::calendar_pass_test
