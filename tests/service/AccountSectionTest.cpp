// The account section of the settings window: its groups, texts and choices,
// worked out without a window.

#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/PeopleBook.h"
#include "service/BrenvixAccountDetails.h"

#include "foundation/Keychain.h"
#include "service/GoogleAuth.h"
#include "model/records/GoogleAccount.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "service/GraphDevice.h"

#include "tests/support/Async.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ServedModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;

// Checks what the account section would show by setting up the model and reading the answers back
// from BrenvixAccountDetails. The plain text and sorting functions come first and need no model.
// The remaining tests share a fixture whose two callbacks record when the section asks to connect
// a source or to open the agreement. This helper builds the devices for both parts, with the name
// made from the id and the platform "mac" unless given. Only the sign-out test talks to the fake
// server, so it alone stores a session and moves the clock.
BrenvixAccount::Device device(const QString& id, double seen, bool signedIn, bool current,
                              std::optional<QString> version = std::nullopt,
                              const QString& platform = QStringLiteral("mac")) {
    return {id,
            QStringLiteral("Mac ") + id,
            platform,
            std::move(version),
            ServiceDate{Timestamp{seen}},
            signedIn,
            current};
}

TEST(AccountSectionTexts, JoiningNamingAndDevices) {
    EXPECT_EQ(service::joinedWithAnd({}), u"");
    EXPECT_EQ(service::joinedWithAnd({"a"}), u"a");
    EXPECT_EQ(service::joinedWithAnd({"a", "b"}), u"a and b");
    EXPECT_EQ(service::joinedWithAnd({"a", "b", "c"}), u"a, b and c");

    EXPECT_EQ(service::providerDisplayName(QStringLiteral("google")), u"Gmail and Calendar");
    EXPECT_EQ(service::providerDisplayName(QStringLiteral("github")), u"GitHub");
    EXPECT_EQ(service::providerDisplayName(QStringLiteral("Slack")), u"Slack");
    // A provider without a display name comes back unchanged, so a kind this computer does not
    // know still gets a readable row.
    EXPECT_EQ(service::providerDisplayName(QStringLiteral("notion")), u"notion");

    // This computer, then signed in by last seen, then signed out; ties keep order.
    const std::vector<BrenvixAccount::Device> sorted = service::sortedDevices(
        {device("out-late", 900, false, false), device("in-early", 100, true, false),
         device("here", 50, true, true), device("in-late", 500, true, false),
         device("out-early", 200, false, false), device("in-late-2", 500, true, false)});
    std::vector<QString> ids;
    for (const auto& d : sorted)
        ids.push_back(d.id);
    EXPECT_EQ(ids,
              (std::vector<QString>{"here", "in-late", "in-late-2", "in-early", "out-late", "out-early"}));

    // The expected subtitles are English, so the locale is held for the rest of the test.
    const test::ScopedLocale english;
    const Timestamp now{1000000};
    struct Row {
        BrenvixAccount::Device d;
        QString subtitle;
    };
    // Being this computer or signed out replaces both the time and the version. The step from
    // "just now" lies between 119 and 120 seconds, so "1 minute" does not come up here, and the
    // odd 5 seconds past three hours are rounded down. The version is added only when the device
    // has one.
    const Row rows[] = {
        {device("a", now.seconds - 10, true, true, QStringLiteral("2.4")), QStringLiteral("This computer")},
        {device("b", now.seconds - 10, false, false, QStringLiteral("2.4")), QStringLiteral("Signed out")},
        {device("c", now.seconds - 119, true, false, QStringLiteral("2.4")),
         QStringLiteral("Last seen just now · Brenvix 2.4")},
        {device("d", now.seconds - 120, true, false), QStringLiteral("Last seen 2 minutes ago")},
        {device("e", now.seconds - 3 * 3600 - 5, true, false), QStringLiteral("Last seen 3 hours ago")},
        {device("f", now.seconds - 86400 - 5, true, false), QStringLiteral("Last seen yesterday")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(service::deviceSubtitle(row.d, now), row.subtitle) << row.d.id.toStdString();
}

// A served model with the section's details built on it. The details come last because they take
// the model and their callbacks write to connected and agreed; members are destroyed in reverse,
// so the details also go first.
struct Section : ::testing::Test {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    std::vector<QString> connected;
    int agreed = 0;
    BrenvixAccountDetails details{
        model, [this](const BrenvixAccount::Connection& c) { connected.push_back(c.label); },
        [this] { ++agreed; }};

    // Keeps two cases apart: no list means the account says nothing about sign-ins, while an empty
    // list says there are none. Different groups are shown for each.
    void hold(std::optional<std::vector<QString>> signIns, std::vector<BrenvixAccount::Device> devices = {}) {
        BrenvixAccount account;
        account.id = QStringLiteral("acc");
        account.email = QStringLiteral("a@x.com");
        if (signIns) {
            std::vector<BrenvixAccount::SignIn> list;
            for (const QString& e : *signIns)
                list.push_back({QStringLiteral("google"), e});
            account.signIns = list;
        }
        account.devices = devices;
        sourcesState(model).setBrenvixAccount(account);
    }
    // The auth object has neither tokens nor a client. That is enough here, as these tests read
    // lists and send nothing for the account.
    void connectGoogle(const QString& email) {
        GoogleAccount account;
        account.auth = std::make_shared<GoogleAuth>();
        account.email = email;
        sourcesState(model).mutateGoogleAccounts(
            [&](std::vector<GoogleAccount>& all) { all.push_back(account); });
    }
    // The date is set even when the version is not, so an agreement without a version can be told
    // from version 3 by the version alone.
    void agreeAt(std::optional<qint64> version) {
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{1};
            p.dataSharingVersion = version;
        });
    }
};

TEST_F(Section, GroupsShowAsTheAccountHasThem) {
    EXPECT_FALSE(details.shown());
    hold(std::vector<QString>{});
    EXPECT_TRUE(details.shown());
    EXPECT_FALSE(details.identitiesShown());
    // An account that gives its sign-ins, even none, gets the switch for keeping connections; one
    // that leaves them out does not, as the next case shows.
    EXPECT_TRUE(details.keepShown());
    hold(std::nullopt);
    EXPECT_FALSE(details.identitiesShown());
    EXPECT_FALSE(details.keepShown());

    struct Case {
        const char* what;
        std::vector<QString> signIns;
        std::vector<QString> google;
        QStringList addable;
        QStringList removable;
    };
    const std::vector<Case> cases = {
        {"one, none to add", {"a@x.com"}, {"A@x.com"}, {}, {}},
        {"one, one to add", {"a@x.com"}, {"a@x.com", "B@x.com"}, {"b@x.com"}, {}},
        {"two, none to add", {"a@x.com", "b@x.com"}, {}, {}, {"a@x.com", "b@x.com"}},
    };
    for (const Case& c : cases) {
        // Drops the Google accounts of the previous case, which would otherwise still be offered
        // here.
        sourcesState(model).setGoogleAccounts({});
        for (const QString& e : c.google)
            connectGoogle(e);
        hold(c.signIns);
        EXPECT_EQ(details.addable(), c.addable) << c.what;
        EXPECT_EQ(details.removable(), c.removable) << c.what;
        EXPECT_EQ(details.changeShown(), !c.addable.isEmpty() || !c.removable.isEmpty()) << c.what;
    }
    // Reads the two sign-ins left by the last case, so that case has to stay last.
    EXPECT_EQ(details.identitiesLine(), u"a@x.com and b@x.com");
    sourcesState(model).setBrenvixSignInNote(
        QStringLiteral("b@x.com no longer signs in to your Brenvix account."));
    EXPECT_EQ(details.signInNote(), u"b@x.com no longer signs in to your Brenvix account.");
}

TEST_F(Section, TheKeepSwitchFollowsTheTermsAndTheOrganisation) {
    hold(std::vector<QString>{"a@x.com"});
    const QString agreeText =
        QStringLiteral("Agree to the updated Privacy Policy to keep your connections in your account.");
    const QString organisation = QStringLiteral("Set by your organization.");
    const QString kept =
        QStringLiteral("A computer you sign in to connects Gmail and Calendar, Slack, GitHub and Linear "
                       "without signing in again. Granola still connects on each computer.");
    struct Case {
        const char* what;
        std::optional<qint64> version;
        std::optional<bool> managed;
        bool on, enabled, review;
        QString caption;
    };
    // Agreement counts from version 3: version 2 gives the same result as none. A setting by the
    // organization, whether true or false, locks the switch and takes over the caption, but the
    // offer to read the terms still follows the agreed version.
    const std::vector<Case> cases = {
        {"not agreed", std::nullopt, std::nullopt, false, false, true, agreeText},
        {"version 2", 2, std::nullopt, false, false, true, agreeText},
        {"version 3", 3, std::nullopt, true, true, false, kept},
        {"organisation, agreed", 3, false, true, false, false, organisation},
        {"organisation, not agreed", 2, true, false, false, true, organisation},
    };
    for (const Case& c : cases) {
        agreeAt(c.version);
        // Answers for this one key and gives no value for others, so no other setting looks
        // managed. The value is copied because the function stays in the model after the loop has
        // moved on.
        listState(model).managed = [m = c.managed](const QString& key) {
            return key == u"KeepConnectionsInAccount" ? m : std::optional<bool>();
        };
        EXPECT_EQ(details.keepOn(), c.on) << c.what;
        EXPECT_EQ(details.keepEnabled(), c.enabled) << c.what;
        EXPECT_EQ(details.reviewShown(), c.review) << c.what;
        EXPECT_EQ(details.keepCaption(), c.caption) << c.what;
    }
    // Review… opens the agreement.
    details.review();
    EXPECT_EQ(agreed, 1);
}

TEST_F(Section, DevicesShowFromTwoAndOneSignOutRunsAtATime) {
    hold(std::vector<QString>{"a@x.com"}, {device("here", 0, true, true)});
    // A single device would only be this computer, so the list stays empty until there is a
    // second.
    EXPECT_TRUE(details.devices().isEmpty());
    EXPECT_FALSE(details.signOutShown());
    hold(std::vector<QString>{"a@x.com"}, {device("here", 0, true, true), device("old", 0, false, false)});
    EXPECT_EQ(details.devices().size(), 2);
    // Both devices are listed, but the other one is already signed out, which leaves nobody to
    // sign out.
    EXPECT_FALSE(details.signOutShown());
    // The phone is given first to show that the details sort the devices before listing them.
    hold(std::vector<QString>{"a@x.com"},
         {device("phone", 0, true, false, std::nullopt, QStringLiteral("iPhone")),
          device("here", 0, true, true)});
    EXPECT_TRUE(details.signOutShown());
    const QVariantMap first = details.devices()[0].toMap();
    EXPECT_EQ(first.value("id").toString(), u"here");
    EXPECT_EQ(details.devices()[1].toMap().value("icon").toString(),
              u"laptopcomputer"); // not "iphone" exactly

    // Without a session the sign-out would send nothing, and there would be no request to wait
    // for.
    service::saveBrenvixRenewal(model,
                                {QStringLiteral("R"), w.world.clock.now() + 3600, QStringLiteral("acc"), {}});
    saveSecret(model, QStringLiteral("A1"), Keychain::brenvixSession);
    // The server takes the request and never answers, which keeps the first sign-out running while
    // the second is asked for.
    w.server.on("DELETE", QStringLiteral("/brenvix/api/session"), FakeHttpServer::Reply::hang());
    details.signOutOthers();
    details.signOutOthers();
    EXPECT_FALSE(details.signOutEnabled());
    EXPECT_EQ(details.signOutTitle(), u"Signing out…");
    // The request has to reach the server before the clock moves, or the time could pass before
    // the request's own limit has started to run.
    ASSERT_TRUE(test::spinUntil([&] { return w.server.count(QStringLiteral("/brenvix/api/session")) == 1; }));
    w.world.clock.advance(30); // the request runs out
    ASSERT_TRUE(test::spinUntil([&] { return details.signOutEnabled(); }));
    EXPECT_EQ(details.signOutTitle(), u"Sign out other computers");
    // Still one request after everything has settled, so the second call was ignored and not
    // queued behind the first.
    EXPECT_EQ(w.server.count(QStringLiteral("/brenvix/api/session")), 1);
    EXPECT_FALSE(details.signOutPending().isEmpty()); // it did not go: told, and tried again later
}

TEST_F(Section, ConnectionsOfOtherMacsCanBeConnectedHere) {
    BrenvixAccount account;
    account.connections = std::vector<BrenvixAccount::Connection>{
        {QStringLiteral("notion"), QStringLiteral("n1"), QStringLiteral("Team notes"), QStringLiteral("M2")},
        {QStringLiteral("google"), QStringLiteral("b@x.com"), QStringLiteral("b@x.com"),
         QStringLiteral("M2")},
        {QStringLiteral("slack"), QStringLiteral("T1:U1"), QStringLiteral("acme"), QStringLiteral("M2")}};
    sourcesState(model).setBrenvixAccount(account);
    ASSERT_EQ(details.connections().size(), 3);
    // Slack connected here while the section shows: its row goes at once.
    QSignalSpy told(&details, &BrenvixAccountDetails::changed);
    // The identity is set before the status, so whoever hears of the status change already finds
    // it. U1 and T1 make the id T1:U1, which matches the account's Slack entry.
    sourcesState(model).slackIdentity = SlackIdentity{"U1", "T1", "https://acme.slack.com/"};
    sourcesState(model).setSlackStatus(QStringLiteral("Connected"));
    // At least one signal is enough; how many the change causes is left open.
    EXPECT_GE(told.count(), 1);
    const QVariantList rows = details.connections();
    ASSERT_EQ(rows.size(), 2);
    // The key joins provider and id, so two connections of one provider stay distinct rows.
    EXPECT_EQ(rows[0].toMap().value("key").toString(), u"notion|n1");
    EXPECT_EQ(rows[0].toMap().value("caption").toString(), u"notion · connected on your other computer");
    EXPECT_EQ(rows[1].toMap().value("caption").toString(),
              u"Gmail and Calendar · connected on your other computer");
    EXPECT_EQ(rows[1].toMap().value("help").toString(), u"Connect b@x.com on this computer too");
    // A kind this computer cannot connect is listed without the button.
    EXPECT_FALSE(rows[0].toMap().value("connectable").toBool());
    EXPECT_TRUE(rows[1].toMap().value("connectable").toBool());
    // Row 0 is a kind that cannot be connected here and index 7 lies past the two rows; both are
    // ignored without a callback. Only row 1 gets through, so a single label is recorded.
    details.connectHere(0);
    details.connectHere(1);
    details.connectHere(7);
    EXPECT_EQ(connected, (std::vector<QString>{"b@x.com"}));
}

} // namespace
} // namespace brx
