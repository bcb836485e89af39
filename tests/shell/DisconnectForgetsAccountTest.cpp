// Disconnecting an account, whichever it is, has the service forget it too:
// the next push tells the user's other computers and deletes the account's
// facts, once; a computer that pulls afterwards gets none of them; a delete
// that fails is tried again at the next push, across a restart as well.

#include "day/RemoveGoogle.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "meetings/GranolaConnect.h"
#include "model/DayState.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SyncState.h"
#include "model/records/Interaction.h"
#include "trackers/GitHubConnect.h"
#include "trackers/LinearSync.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/GraphWorld.h"
#include "tests/support/SealedSecrets.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeGraphService;
using test::FakeHttpServer;
using test::kGraphEndpoint;
using test::SignedInComputer;

// One kind of account to disconnect. Both functions run against the model of the same signed-in
// computer, `connect` before the first push and `disconnect` after it, so a new row needs no
// change to the test that walks the table.
struct Disconnect {
    const char* name;
    const char* account; // the account key the service knows it by
    std::function<void(AppModel&)> connect;
    std::function<void(AppModel&)> disconnect;
};

// The calls that go through test::finish are run to their end before the test goes on; the others
// are plain calls. The Google row connects nothing and relies on the account that SignedInComputer
// starts with.
const Disconnect kDisconnects[] = {
    {"a Google account", "me@x.com", [](AppModel&) {},
     [](AppModel& m) { test::finish(google::removeGoogleAccount(m, QStringLiteral("me@x.com"), false)); }},
    {"Slack", "slack", [](AppModel& m) { saveSecret(m, QStringLiteral("xoxp-1"), Keychain::slackUserToken); },
     [](AppModel& m) { saveSecret(m, QString(), Keychain::slackUserToken); }},
    {"GitHub", "github", [](AppModel& m) { saveSecret(m, QStringLiteral("gho_1"), Keychain::githubToken); },
     [](AppModel& m) { trackers::disconnectGitHub(m, true); }},
    {"Linear", "linear", [](AppModel& m) { saveSecret(m, QStringLiteral("lin_1"), Keychain::linearApiKey); },
     [](AppModel& m) { trackers::disconnectLinear(m, true); }},
    {"the meeting notes", "granola", [](AppModel& m) { dayState(m).setGranolaConnected(true); },
     [](AppModel& m) { test::finish(meetings::disconnectMeetingNotes(m)); }},
};

// A reply closed an hour before `at`, through `account` (none: no account).
Interaction ending(const char* id, std::optional<QString> account, Timestamp at) {
    Interaction i;
    i.loopID = QString::fromLatin1(id);
    i.person = QStringLiteral("ann@y.com");
    i.name = QStringLiteral("Ann");
    i.kind = Loop::Kind::reply;
    i.outcome = Interaction::Outcome::answered;
    // Times are in seconds: received two hours before `at` and closed one hour before it, so the
    // reply took an hour.
    i.receivedAt = at - 7200;
    i.closedAt = at - 3600;
    i.account = std::move(account);
    return i;
}

// Looks at what the fake service holds, not at the model. A fact without an account reads as an
// empty string here, so it does not count for a named one.
bool holdsFactOf(const FakeGraphService& service, const QString& account) {
    return std::ranges::any_of(service.held, [&](const FakeGraphService::Held& h) {
        return h.fact.value("account").toString() == account;
    });
}

// The notices "forgotten:" and the deletes of `account` among the requests
// from the `from`th on.
std::pair<int, int> forgetCalls(const FakeHttpServer& server, const QString& account, std::size_t from = 0) {
    // Notices are counted per fact, since one POST can carry several, while deletes are counted
    // per request. Requests to other paths are skipped.
    int notices = 0, deletes = 0;
    const auto& requests = server.requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
        const auto& r = requests[i];
        if (r.path != kGraphEndpoint)
            continue;
        // The comparison adds 0 or 1. Full decoding lets an address match even when its @ was sent
        // as %40.
        if (r.method == "DELETE")
            deletes += r.query.queryItemValue(QStringLiteral("account"), QUrl::FullyDecoded) == account;
        if (r.method == "POST")
            for (const QJsonValue& fact : r.json().value("facts").toArray())
                notices += fact.toObject().value("id").toString() == QStringLiteral("forgotten:") + account;
    }
    return {notices, deletes};
}

// Each row gets a new computer and a new fake service, so no requests or facts carry over from the
// row before. A failed ASSERT ends the whole test, leaving the later rows unrun.
TEST(DisconnectForgetsAccount, ThePushTellsTheOtherComputersAndDeletesItsFactsOnce) {
    for (const Disconnect& d : kDisconnects) {
        const QString account = QString::fromLatin1(d.account);
        SignedInComputer first;
        first.ownStore.install(); // the meeting notes' sign-in is read from it too
        FakeGraphService service(first.w.server);
        first.shareTheList();
        d.connect(first.model);
        // Two facts that differ in their account: "gone" must disappear with it, and "kept", which
        // has none, shows that the delete takes no more than it should.
        list::storeInteractions(first.model, {ending("gone", account, first.start), ending("kept", std::nullopt, first.start)});
        first.push();
        // Without this, the check after the disconnect that no such fact is held could pass
        // because none was ever pushed.
        ASSERT_TRUE(holdsFactOf(service, account)) << d.name;

        first.advance(5);
        d.disconnect(first.model);
        EXPECT_EQ(syncState(first.model).graph.forgets, TextList{account}) << d.name;
        EXPECT_FALSE(syncState(first.model).graphSyncedAt) << d.name; // the next push is not held back
        // Counting starts here, so the requests of the first push stay out of the result.
        const std::size_t before = first.w.server.requests().size();
        first.push();
        first.advance(60);
        // The second push, a minute later, must add nothing: the expected pair stays at one notice
        // and one delete.
        first.push();
        EXPECT_EQ(forgetCalls(first.w.server, account, before), std::make_pair(1, 1)) << d.name;
        EXPECT_TRUE(syncState(first.model).graph.forgets.empty()) << d.name;
        EXPECT_FALSE(holdsFactOf(service, account)) << d.name;

        // Another computer of the user's pulls what the service holds now.
        SignedInComputer second;
        FakeGraphService same(second.w.server);
        // The second computer talks to a server of its own, so the facts left and the sequence
        // number are copied over together before it pulls.
        same.held = service.held;
        same.seq = service.seq;
        second.pull();
        TextList pulled;
        for (const Interaction& i : listState(second.model).interactions())
            pulled.push_back(i.loopID);
        EXPECT_EQ(pulled, TextList{"kept"}) << d.name;
    }
}

TEST(DisconnectForgetsAccount, AFailedDeleteIsTriedAgainAndKeptAcrossARestart) {
    // The folder and the sealed secrets are declared outside the inner block because they must
    // outlive the first computer: the second one opens both.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    test::SealedSecrets sealed;
    const QString linear = QStringLiteral("linear");
    {
        SignedInComputer first(folder.path(), &sealed.store);
        FakeGraphService service(first.w.server);
        syncState(first.model).graph.cursor = 0;
        saveSecret(first.model, QStringLiteral("lin_1"), Keychain::linearApiKey);
        trackers::disconnectLinear(first.model, true);
        // Set after the fake service is made, so that this reply takes the place of the service's
        // own for DELETE. The other methods are left as they were.
        first.w.server.on("DELETE", kGraphEndpoint, FakeHttpServer::Reply::json(503, "{}"));
        first.push();
        // No starting index is given, so the count covers all requests to this server: 1 after
        // this push and 2 after the next.
        EXPECT_EQ(forgetCalls(first.w.server, linear).second, 1);
        // The account leaves the list only once its delete has succeeded, which is what makes the
        // next push try again.
        EXPECT_EQ(syncState(first.model).graph.forgets, TextList{linear});
        // The next push, after the pause the failure began, tries again.
        first.advance(60);
        first.push();
        EXPECT_EQ(forgetCalls(first.w.server, linear).second, 2);
        EXPECT_EQ(syncState(first.model).graph.forgets, TextList{linear});
        scheduleSave(first.model);
        // The pending forget has to be on disk before the block ends, since the folder is how it
        // reaches the next computer.
        saveNow(first.model);
    }
    // The same folder and secrets make this the first computer restarted. Its server is new: the
    // 503 is gone and its request log is empty, so the delete count below starts from 0 again, not
    // from 2.
    SignedInComputer again(folder.path(), &sealed.store);
    FakeGraphService service(again.w.server);
    EXPECT_EQ(syncState(again.model).graph.forgets, TextList{linear});
    again.advance(3600);
    again.push();
    EXPECT_EQ(forgetCalls(again.w.server, linear).second, 1);
    EXPECT_TRUE(syncState(again.model).graph.forgets.empty());
    again.advance(60);
    again.push();
    // Still 1 after a further push: a forget that succeeded is not sent again.
    EXPECT_EQ(forgetCalls(again.w.server, linear).second, 1);
}

} // namespace
} // namespace brx
