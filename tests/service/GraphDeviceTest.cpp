// This computer's device id, the account key of a card, the account keys
// read here, and forgetting an account here and at the service.

#include "service/GraphDevice.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/PromiseRef.h"
#include "model/records/Interaction.h"
#include "model/records/PeopleBook.h"
#include "service/AccountKey.h"
#include "service/CrossMacSync.h"

#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

// Checks how cards and facts are tied to accounts and computers, and what forgetting an account
// changes. The table here covers accountKey: a Gmail card uses its own account before the
// promise's, and a calendar card takes the first non-empty part after "cal" in its id. The later
// tests share a fixture with a served model and first set up its secrets, accounts, leases or
// clock, because the functions under test read their answer from that state. Forgetting is
// followed through two places, the queue of forgets and the time of the last graph sync.
TEST(GraphAccountKey, BySource) {
    // For gmailAccount, null and "" differ: null leaves the card without a Gmail reference, ""
    // gives it a reference whose account is not set.
    struct Row {
        const char* name;
        LoopSource source;
        const char* id;
        const char* gmailAccount;   // none: no gmail reference
        const char* promiseAccount; // none: no promise reference
        const char* key;            // none: no key
    };
    const Row rows[] = {
        {"gmail with its account", LoopSource::gmail, "g1", "Me@X.com", "p@x.com", "Me@X.com"},
        {"gmail without, promise with", LoopSource::gmail, "g1", "", "p@x.com", "p@x.com"},
        {"gmail with neither", LoopSource::gmail, "g1", nullptr, nullptr, nullptr},
        {"slack", LoopSource::slack, "s1", nullptr, nullptr, "slack"},
        {"calendar of three parts", LoopSource::calendar, "cal:me@x.com:ev1", nullptr, nullptr, "me@x.com"},
        {"calendar with an empty part", LoopSource::calendar, "cal::me@x.com:ev1", nullptr, nullptr, "me@x.com"},
        {"calendar of one part", LoopSource::calendar, "cal", nullptr, nullptr, nullptr},
        {"coding agent without promise", LoopSource::codex, "c1", nullptr, nullptr, nullptr},
        {"added with promise", LoopSource::added, "a1", nullptr, "p@x.com", "p@x.com"},
    };
    for (const Row& row : rows) {
        Loop card;
        card.source = row.source;
        card.id = QString::fromLatin1(row.id);
        if (row.gmailAccount) {
            GmailRef ref;
            // Tests the first character, so "" leaves the account unset and accountKey has to fall
            // back to the promise.
            if (*row.gmailAccount)
                ref.account = QString::fromLatin1(row.gmailAccount);
            card.gmail = ref;
        }
        if (row.promiseAccount) {
            PromiseRef ref;
            ref.account = QString::fromLatin1(row.promiseAccount);
            card.promise = ref;
        }
        const std::optional<QString> key = service::accountKey(card);
        // Compares optionals, so where no key is expected an empty string would fail as well.
        EXPECT_EQ(key, row.key ? std::optional<QString>(QString::fromLatin1(row.key)) : std::nullopt) << row.name;
    }
}

struct GraphIdentity : ::testing::Test {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
};

TEST_F(GraphIdentity, OneUpperCaseDeviceIdAndOtherComputersFacts) {
    const QString id = service::graphDevice(model);
    // The form is 8-4-4-4-12 hex digits. Lower case would not match, which matters because device
    // ids are compared by case below.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(id).hasMatch()) << id.toStdString();
    // A second call must give the same id, or this computer's earlier facts would look foreign to
    // it.
    EXPECT_EQ(service::graphDevice(model), id);
    GraphFact own, lower, other;
    own.device = id;
    // The same id in lower case counts as another computer: the comparison is exact.
    lower.device = id.toLower();
    other.device = QStringLiteral("brenvix-server");
    const std::vector<GraphFact> foreign = service::factsFromOtherMacs(model, {own, lower, other});
    // Just the fact with the exact id is left out, and the others keep their order.
    ASSERT_EQ(foreign.size(), 2u);
    EXPECT_EQ(foreign[0].device, id.toLower());
    EXPECT_EQ(foreign[1].device, "brenvix-server");
}

TEST_F(GraphIdentity, OwnKeysCarryTheAliasesConnectedOnesDoNot) {
    // The address and the alias are given in mixed case because both key sets must return them in
    // lower case.
    GoogleAccount account = test::googleAccount(QStringLiteral("Me@X.com"));
    account.aliases = {QStringLiteral("ALIAS@x.com")};
    sourcesState(model).setGoogleAccounts({account});
    saveSecret(model, QStringLiteral("L"), Keychain::linearApiKey);
    // A token of nothing but spaces counts as no token, so neither set below contains a GitHub
    // key.
    saveSecret(model, QStringLiteral("   "), Keychain::githubToken);
    EXPECT_EQ(service::ownAccountKeys(model), (TextSet{"alias@x.com", "linear", "me@x.com"}));
    // The alias is missing here: it belongs to the account but is not a connected account itself.
    EXPECT_EQ(service::connectedAccountKeys(model), (TextSet{"linear", "me@x.com"}));
}

TEST_F(GraphIdentity, ForgettingQueuesEachAccountOnce) {
    // Any set value will do: the checks look at whether forgetting clears it or leaves it alone.
    syncState(model).graphSyncedAt = Timestamp{5};
    service::forgetAccountInGraph(model, QStringLiteral("me@x.com"));
    // With neither a session nor a recorded service account, forgetting changes neither the queue
    // nor the sync time.
    EXPECT_TRUE(syncState(model).graph.forgets.empty()); // no service session
    EXPECT_EQ(syncState(model).graphSyncedAt, Timestamp{5});

    saveSecret(model, QStringLiteral("TOKEN"), Keychain::brenvixSession);
    // The second round asks for an account that is already queued. The sync time is set again
    // first, to show that it is cleared even when the queue does not grow.
    for (int i = 0; i < 2; ++i) {
        syncState(model).graphSyncedAt = Timestamp{5};
        service::forgetAccountInGraph(model, QStringLiteral("me@x.com"));
        EXPECT_FALSE(syncState(model).graphSyncedAt);
    }
    service::forgetAccountInGraph(model, QStringLiteral("slack"));
    EXPECT_EQ(syncState(model).graph.forgets, (TextList{"me@x.com", "slack"}));
}

// Signed out of the service account this computer pushed to, a disconnect
// is still queued: the push after signing in again has the service forget it.
TEST_F(GraphIdentity, AnAccountDisconnectedWhileSignedOutIsForgottenOnceSignedInAgain) {
    // The recorded account id is what differs from the first part of the test above: with it, the
    // forget is queued and the sync time cleared even without a session.
    syncState(model).graph.accountID = QStringLiteral("acc");
    syncState(model).graphSyncedAt = Timestamp{5};
    service::forgetAccountInGraph(model, QStringLiteral("me@x.com"));
    EXPECT_EQ(syncState(model).graph.forgets, (TextList{"me@x.com"}));
    EXPECT_FALSE(syncState(model).graphSyncedAt);
}

// Forgetting an account drops what was recorded through it here (any case)
// even without a service session, and queues it only with one.
TEST_F(GraphIdentity, ForgettingAnAccountDropsItsInteractionsAndQueuesItWithASession) {
    for (const bool session : {false, true}) {
        saveSecret(model, session ? QStringLiteral("TOKEN") : QString(), Keychain::brenvixSession);
        // Both rounds use the same model, so the queue is emptied to keep one round's entry out of
        // the other's check.
        syncState(model).graph.forgets.clear();
        Interaction through, other;
        through.loopID = QStringLiteral("a");
        through.account = QStringLiteral("GitHub");
        // This interaction has no account, so it must survive the forgetting of "github".
        other.loopID = QStringLiteral("b");
        // The list is filled anew in each round, because forgetting removes one of the two
        // entries.
        list::replaceInteractions(model, {through, other});
        service::forgetAccount(model, QStringLiteral("github"));
        // The size is asserted first, since front() on an empty list would be undefined.
        ASSERT_EQ(listState(model).interactions().size(), 1u) << session;
        EXPECT_EQ(listState(model).interactions().front().loopID, "b") << session;
        // The key is queued just as it was passed in, and the queue stays empty in the round
        // without a session.
        EXPECT_EQ(syncState(model).graph.forgets, session ? TextList{"github"} : TextList{}) << session;
    }
}

TEST_F(GraphIdentity, WhichCardsAreReadHereWhileTheListIsShared) {
    saveSecret(model, QStringLiteral("TOKEN"), Keychain::brenvixSession);
    saveSecret(model,
               QStringLiteral(R"({"refreshToken":"R","expiresAt":1,"accountID":"a","signInEmails":[]})"),
               Keychain::brenvixRenewal);
    // Together with the two secrets above, these preferences put the model into list sharing. The
    // assertion below confirms it, so the rows are not judged in another mode.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{1};
        p.demoMode = false;
        p.dataSharingVersion = 4;
    });
    // The clock is set to 1000 to fall exactly on the end of one of the leases below.
    test::setNow(model, Timestamp{1000});
    ASSERT_TRUE(service::sharesListWithService(model));
    // A lease has to end later than now to count: 1001 is still live at 1000, while 1000 has
    // lapsed.
    syncState(model).setSourceLeases(
        {{QStringLiteral("google:busy@x.com"), SourceLease{false, std::nullopt, Timestamp{1001}, false}},
         {QStringLiteral("google:lapsed@x.com"), SourceLease{false, std::nullopt, Timestamp{1000}, false}}});
    const auto gmail = [](const char* account) {
        Loop l;
        l.source = LoopSource::gmail;
        GmailRef ref;
        ref.account = QString::fromLatin1(account);
        l.gmail = ref;
        return l;
    };
    const auto of = [](LoopSource source) {
        Loop l;
        l.source = source;
        return l;
    };
    struct Row {
        const char* name;
        Loop card;
        bool here;
    };
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("busy@x.com")),
                                           test::googleAccount(QStringLiteral("Lapsed@X.com")),
                                           test::googleAccount(QStringLiteral("free@x.com"))});
    // A live lease elsewhere keeps a connected account's card from being read here. Without one,
    // the account or the source's credential must be present on this computer. A Gmail card that
    // names no account and a coding agent's card are read here without either.
    const Row rows[] = {
        {"another computer's live lease", gmail("Busy@x.com"), false},
        {"a lease ending now", gmail("lapsed@x.com"), true},
        {"no lease", gmail("free@x.com"), true},
        {"an account not connected here, without a lease", gmail("elsewhere@x.com"), false},
        {"no account", of(LoopSource::gmail), true},
        {"GitHub without a token", of(LoopSource::github), false},
        {"Slack without a workspace", of(LoopSource::slack), false},
        {"Linear without a key", of(LoopSource::linear), false},
        {"a coding agent's card", of(LoopSource::codex), true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(service::readsLoopHere(model, row.card), row.here) << row.name;
    // Saved after the loop, because the GitHub row there depends on the token being absent. The
    // token alone turns the answer around.
    saveSecret(model, QStringLiteral("gh"), Keychain::githubToken);
    EXPECT_TRUE(service::readsLoopHere(model, of(LoopSource::github)));
    // Takes the full lease key with its "google:" prefix. It follows the same time rule as the
    // rows, so the lease that ends at 1000 has no holder at 1000.
    EXPECT_TRUE(service::leaseHolderName(model, QStringLiteral("google:busy@x.com")).has_value());
    EXPECT_FALSE(service::leaseHolderName(model, QStringLiteral("google:lapsed@x.com")).has_value());
}

} // namespace
} // namespace brx
