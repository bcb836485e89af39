// The sync pass of a Google account reads that account's invitations, at
// most every fifteen minutes, through the account's calendar client, and then
// the calendar details it shares with the service.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/CalendarClient.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "shell/GoogleSync.h"
#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorotask.h>

namespace brx::invitation_pass_test {
namespace {

const QString kMe = QStringLiteral("Me@firm.example");
constexpr qint64 kNowUnix = 1778307200;

// A calendar client that answers from memory and counts its calls. The read methods are const and
// the test never holds the client itself, so the counts live behind shared pointers that the World
// also owns. Both pointers must be set before a read, since each read dereferences one.
class OneInvitation : public CalendarClient {
  public:
    using CalendarClient::CalendarClient;
    QCoro::Task<std::expected<ReadInvitations, RequestError>> readInvitations(Timestamp start) const override {
        ++*reads;
        Invitation i;
        i.id = QStringLiteral("e1");
        i.title = QStringLiteral("Roadmap");
        // Placed two days after the start asked for, so the invitation lies ahead whatever the
        // clock says.
        i.start = start + 2 * Timestamp::kDaySeconds;
        i.organizer = QStringLiteral("Ana");
        co_return ReadInvitations{{i}, true, {}, {}, {}};
    }
    QCoro::Task<std::expected<CalendarRead, RequestError>> readCalendar(Timestamp now, Calendar) const override {
        ++*details;
        CalendarRead read;
        read.readAt = now;
        read.complete = true;
        co_return read;
    }
    std::shared_ptr<int> reads;
    std::shared_ptr<int> details;
};

// A signed-in account whose mailbox is served locally and whose calendar client is a
// OneInvitation. The address is stored with a capital M while the mailbox uses lower case, so the
// tests also cover how the account's key is written.
struct World : test::ServedModelWithSecrets {
    test::FakeMailbox mailbox{server, kMe.toLower()};
    std::shared_ptr<GoogleAuth> auth;
    std::shared_ptr<int> reads = std::make_shared<int>(0);
    std::shared_ptr<int> details = std::make_shared<int>(0);
    QStringList askedFor;
    World() {
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.googleAccounts = {kMe};
        });
        coreState(*model).exactNow = Timestamp::fromUnixSeconds(double(kNowUnix));
        GoogleAccount account = test::signedInGoogleAccount(*model, kMe);
        // Dates the alias list as read at the current moment, so it is fresh when the pass starts.
        account.aliasesReadAt = coreState(*model).exactNow;
        auth = account.auth;
        sourcesState(*model).setGoogleAccounts({account});
        // The maker is set through a free function and captures this, so it must not outlast the
        // World. It notes the address of each account it is asked for, which lets a test count the
        // clients made.
        setCalendarClientMaker([this](const GoogleAccount& a) {
            askedFor.push_back(a.email.value_or(QString()));
            auto client = std::make_shared<OneInvitation>(a);
            client->reads = reads;
            client->details = details;
            return client;
        });
    }
    // Takes the maker away again; otherwise it would keep pointing at a destroyed World when a
    // later test runs.
    ~World() { setCalendarClientMaker({}); }
    void sync() { test::finish(google::syncGoogleAccount(*model, auth)); }
};

TEST(InvitationPass, TheAccountsPassReadsItsInvitations) {
    World w;
    w.sync();
    EXPECT_EQ(w.askedFor, QStringList{kMe});
    EXPECT_EQ(*w.reads, 1);
    EXPECT_NE(findLoop(*w.model, QStringLiteral("invite:me@firm.example:e1")), nullptr);

    // Only 60 of the 900 seconds have passed. The count runs on from the first sync, so 1 means
    // that the second sync read nothing.
    coreState(*w.model).exactNow = coreState(*w.model).exactNow + 60;
    w.sync();
    EXPECT_EQ(*w.reads, 1) << "read again only after fifteen minutes";
    EXPECT_EQ(*w.details, 0) << "the details are not shared";
}

TEST(InvitationPass, ThenReadsTheCalendarDetailsItShares) {
    World w;
    // The details need more than the first test sets up: here a service session is stored and the
    // sharing is agreed to, with its version, before the pass runs.
    test::storeServiceSession(w);
    coreState(*w.model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{1};
        p.dataSharingVersion = 7;
    });
    w.sync();
    EXPECT_EQ(w.askedFor, QStringList{kMe}) << "one client for the pass";
    EXPECT_EQ(*w.details, 1);
    ASSERT_TRUE(dayState(*w.model).calendarDetailsByAccount.contains(QStringLiteral("me@firm.example")));
    // The fake copies the time it was given into readAt, so equality shows that the pass handed
    // over the model's own clock.
    EXPECT_EQ(dayState(*w.model).calendarDetailsByAccount.at(QStringLiteral("me@firm.example")).readAt,
              coreState(*w.model).exactNow);
}

} // namespace
} // namespace brx::invitation_pass_test
