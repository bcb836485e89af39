// The sync pass of a Google account reads that account's invitations, at
// most every fifteen minutes, through the account's calendar client.

#include "day/CalendarClient.h"
#include "google/GoogleSync.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>

namespace brx::invitation_pass_test {
namespace {

const QString kMe = QStringLiteral("Me@firm.example");
constexpr qint64 kNowUnix = 1778307200;

class OneInvitation : public CalendarClient {
  public:
    using CalendarClient::CalendarClient;
    QCoro::Task<std::expected<ReadInvitations, RequestError>> readInvitations(Timestamp start) const override {
        ++*reads;
        Invitation i;
        i.id = QStringLiteral("e1");
        i.title = QStringLiteral("Roadmap");
        i.start = start + 2 * Timestamp::kDaySeconds;
        i.organizer = QStringLiteral("Ana");
        co_return ReadInvitations{{i}, true, {}, {}, {}};
    }
    std::shared_ptr<int> reads;
};

struct World : test::ServedModelWithSecrets {
    test::FakeMailbox mailbox{server, kMe.toLower()};
    std::shared_ptr<GoogleAuth> auth;
    std::shared_ptr<int> reads = std::make_shared<int>(0);
    QStringList askedFor;
    World() {
        model->core().mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.googleAccounts = {kMe};
        });
        model->core().exactNow = Timestamp::fromUnixSeconds(double(kNowUnix));
        GoogleAccount account = test::signedInGoogleAccount(*model, kMe);
        account.aliasesReadAt = model->core().exactNow;
        auth = account.auth;
        model->sources().setGoogleAccounts({account});
        setCalendarClientMaker([this](const GoogleAccount& a) {
            askedFor.push_back(a.email.value_or(QString()));
            auto client = std::make_shared<OneInvitation>(a);
            client->reads = reads;
            return client;
        });
    }
    ~World() { setCalendarClientMaker({}); }
    void sync() { test::finish(google::syncGoogleAccount(*model, auth)); }
};

TEST(InvitationPass, TheAccountsPassReadsItsInvitations) {
    World w;
    w.sync();
    EXPECT_EQ(w.askedFor, QStringList{kMe});
    EXPECT_EQ(*w.reads, 1);
    EXPECT_NE(w.model->findLoop(QStringLiteral("invite:me@firm.example:e1")), nullptr);

    w.model->core().exactNow = w.model->core().exactNow + 60;
    w.sync();
    EXPECT_EQ(*w.reads, 1) << "read again only after fifteen minutes";
}

} // namespace
} // namespace brx::invitation_pass_test
