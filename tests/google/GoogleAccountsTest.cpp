/*
 * Exercises how Google accounts are loaded from the secret store, learn their address, refresh
 * their aliases, and are then looked up, labelled and signed for, against a fake HTTP server. Most
 * tests build an AccountsWorld, put items in its keychain or connect accounts, run a google:: task
 * to its end with test::finish and read the outcome from the model's shared sources state. Two
 * tests on the timing of keyring reads bring their own stores, one holding reads back and one
 * counting them. Setup order matters: items and settings go in before the loading, and a server
 * reply is registered before the call that asks for it.
 */
#include "google/GoogleAccounts.h"
#include "model/OwnAddresses.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "google/GoogleConnect.h"
#include "model/AccountTag.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/records/EmailMessage.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "service/GoogleAuth.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <QTemporaryDir>
#include <QUrl>
#include <map>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using Tokens = GoogleAuth::Tokens;

const QString kSendAsPath = QStringLiteral("/gmail/v1/users/me/settings/sendAs");

// The refresh token is built from the access token, so "ann" also gives "refresh-ann" and two
// accounts' items differ in both tokens. A failed encoding yields an empty array, not an error at
// this point.
QByteArray tokensJson(const QString& access) {
    return encodeJson(Tokens{access, QStringLiteral("refresh-") + access}).value_or(QByteArray());
}

// A served model with a fake keychain and its OAuth client set.
struct AccountsWorld : test::ServedModelWithSecrets {
    // Set before an account is loaded or connected, because the loading tests expect these two
    // values on the authorisation of each account.
    AccountsWorld() {
        sourcesState(*model).brenvixClient = GoogleOAuthClient{QStringLiteral("cid"), QStringLiteral("csec")};
    }

    AppModel& m() { return *model; }
    // Refers to the model's own list, so each call sees the current accounts. Don't keep an
    // element's reference across an adding or removing of accounts, as a vector may move its
    // elements.
    const std::vector<GoogleAccount>& accounts() { return sourcesState(*model).googleAccounts(); }
    // Replaces the whole list of addresses; it does not append to it.
    void settings(TextList addresses) {
        coreState(*model).mutatePrefs([&](Preferences& p) { p.googleAccounts = std::move(addresses); });
    }
    // The items are put after the model was made, so its start read none of
    // them: the loading reads them on the keyring's worker.
    void load() {
        // What the start noted about the items would otherwise be taken in place of a read, and
        // the items put by the test would go unseen.
        sourcesState(*model).googleTokensRead.clear();
        test::finish(google::loadGoogleAccounts(*model));
    }
    QUrl gmailBase() const { return envOf(*model).endpoints.gmail; }
    // An account already connected, its tokens in the keychain.
    std::shared_ptr<GoogleAuth> connect(const std::optional<QString>& email, const QString& item) {
        // Borrows the services of a freshly made authorisation but picks the item itself, so a
        // test can connect under the older single-account item as well as under one named by an
        // address.
        const auto auth = std::make_shared<GoogleAuth>(google::makeGoogleAuth(*model)->services(), item);
        // The access token carries the item's name, which lets a test tell which of two
        // connections survived.
        auth->setTokens(Tokens{item + "-access", QStringLiteral("refresh")});
        GoogleAccount account;
        account.auth = auth;
        account.email = email;
        sourcesState(*model).mutateGoogleAccounts(
            [&](std::vector<GoogleAccount>& all) { all.push_back(account); });
        // The same object the account holds, so a test can hand it to googleAccountEmail and still
        // look at its tokens after the account was dropped.
        return auth;
    }
    void addAccount(const QString& email) { connect(email, Keychain::googleTokensItem(email.toLower())); }
    // Passing no account makes a card that names none, as the tests of the older, addressless
    // account need.
    Loop gmailCard(const QString& id, std::optional<QString> account) {
        Loop card = test::loop(id);
        GmailRef ref;
        ref.threadId = id;
        ref.messageId = id;
        ref.account = std::move(account);
        card.gmail = ref;
        return card;
    }
};

TEST(GoogleAccounts, LoadingReadsTheOlderItemThenEachSettingsAddressOnce) {
    {
        // With no items and no addresses in the settings, the loading makes no account, not even
        // an addressless one for the older item.
        AccountsWorld w;
        w.load();
        EXPECT_TRUE(w.accounts().empty());
    }
    AccountsWorld w;
    w.store.put(QString(Keychain::googleTokens), tokensJson("legacy"));
    w.store.put(Keychain::googleTokensItem("ann@x.com"), tokensJson("ann"));
    // The older account's mark has a field of its own, while the others are kept by address,
    // spelled here as the settings spell it.
    sourcesState(*w.model).legacyReadThrough = Timestamp{100};
    sourcesState(*w.model).savedReadThrough[QStringLiteral("Ann@X.com")] = Timestamp{200};
    // Four entries but two accounts: the third repeats the first exactly and the fourth differs
    // from it in case alone. The first spelling is the one kept.
    w.settings({"Ann@X.com", "bo@y.com", "Ann@X.com", "ann@x.com"});
    const auto itemsBefore = w.store.items();
    w.load();

    // The older item gives one account and the settings two, so 1 + 2 = 3, the older one first and
    // the others in the order of the settings.
    ASSERT_EQ(w.accounts().size(), 3u);
    const GoogleAccount& legacy = w.accounts()[0];
    EXPECT_FALSE(legacy.email);
    EXPECT_EQ(legacy.readThrough, Timestamp{100});
    EXPECT_EQ(legacy.auth->currentAccessToken(), "legacy");
    EXPECT_EQ(legacy.auth->secretKey(), QString(Keychain::googleTokens));

    const GoogleAccount& ann = w.accounts()[1];
    EXPECT_EQ(ann.email, "Ann@X.com"); // as stored, its item by the lowercased address
    EXPECT_EQ(ann.readThrough, Timestamp{200});
    EXPECT_EQ(ann.auth->currentAccessToken(), "ann");
    EXPECT_EQ(ann.auth->secretKey(), Keychain::googleTokensItem("ann@x.com"));

    // Loaded without tokens: the next sync pass reports it.
    const GoogleAccount& bo = w.accounts()[2];
    EXPECT_EQ(bo.email, "bo@y.com");
    EXPECT_FALSE(bo.auth->tokens());
    EXPECT_FALSE(bo.readThrough);
    // The OAuth client is set on bo's account too, although it has no tokens.
    for (const GoogleAccount& a : w.accounts()) {
        EXPECT_EQ(a.auth->clientID, "cid");
        EXPECT_EQ(a.auth->clientSecret, "csec");
    }
    // Loading changed nothing in the keychain.
    EXPECT_EQ(w.store.items(), itemsBefore);
}

// An account connected while the keyring's worker reads its item for the
// loading keeps the tokens it was connected with: the older answer of the
// read is dropped, and the account is not made again from it.
TEST(GoogleAccounts, AnAccountConnectedWhileItsItemIsReadKeepsItsNewTokens) {
    test::HeldSecretStore keyring;
    const QString item = Keychain::googleTokensItem(QStringLiteral("ann@x.com"));
    keyring.items[item] = tokensJson("old");
    test::ServedModel w(&keyring);
    // Clears what the model's start may have left waiting, so that the count of one below is the
    // loading's own read.
    keyring.takeAllOut();
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.googleAccounts = {QStringLiteral("ann@x.com")}; });
    sourcesState(*w.model).googleTokensRead.clear();
    // Must be set before the loading starts; otherwise the read could be answered at once and
    // there would be no gap to connect the account in.
    keyring.holdReads = true;
    // Kept as a task and not finished yet: it has asked for the item and now waits for the held
    // answer.
    QCoro::Task<> loading = google::loadGoogleAccounts(*w.model);
    ASSERT_EQ(keyring.out(), 1u);

    // Uses the very item the loading is reading, which is what makes the two collide.
    const auto auth = std::make_shared<GoogleAuth>(google::makeGoogleAuth(*w.model)->services(), item);
    // Run to its end further down, after the held operations are let go, so that the account joins
    // the model while the old answer is still out.
    QCoro::Task<bool> storing = auth->setTokens(Tokens{QStringLiteral("new"), QStringLiteral("refresh")});
    GoogleAccount account;
    account.auth = auth;
    account.email = QStringLiteral("ann@x.com");
    sourcesState(*w.model).mutateGoogleAccounts([&](std::vector<GoogleAccount>& all) { all.push_back(account); });
    // The account is in the model by now, so the answer with "old" arrives after the connection
    // with "new". Letting it out earlier would test a different order.
    keyring.takeAllOut();
    test::finish(std::move(loading));
    EXPECT_TRUE(test::finish(std::move(storing)));

    const std::vector<GoogleAccount>& accounts = sourcesState(*w.model).googleAccounts();
    ASSERT_EQ(accounts.size(), 1u);
    // Compares the pointers: the account must hold the connected object itself, not another made
    // from the item that was read.
    EXPECT_EQ(accounts[0].auth, auth);
    EXPECT_EQ(accounts[0].auth->currentAccessToken(), QStringLiteral("new"));
}

// A keyring whose plain reads (the main thread's) are counted, an item
// still locked answering them unavailable; reads on its worker are listed
// and find the item, unlocked by then.
struct StartKeyring final : SecretStore {
    // Counts before looking at the lock, so a refused read counts too. Unavailable is kept apart
    // from missing: the first leaves the token state unknown, the second says there is no such
    // item.
    SecretRead read(const QString& account) override {
        ++plain;
        return locked.contains(account) ? SecretRead::unavailable(QStringLiteral("locked")) : held(account);
    }
    bool write(const QString& account, QByteArrayView value, QString* = nullptr) override {
        items[account] = value.toByteArray();
        return true;
    }
    // The comma operator drops the count of erased items, so removing an absent item succeeds as
    // well.
    bool remove(const QString& account, QString* = nullptr) override { return items.erase(account), true; }
    bool removeAll(QString* = nullptr) override { return items.clear(), true; }
    // Leaves the plain count alone and ignores the lock, so the two ways of reading can be told
    // apart by their own records. The name is taken by value, which keeps it alive for as long as
    // the coroutine runs.
    QCoro::Task<SecretRead> readLater(QString account) override {
        later.push_back(account);
        co_return held(account);
    }
    SecretRead held(const QString& account) const {
        const auto it = items.find(account);
        return it == items.end() ? SecretRead::missing() : SecretRead::found(it->second);
    }
    std::map<QString, QByteArray> items;
    TextSet locked;
    int plain = 0;
    TextList later;
};

// The model's start reads the accounts' items; loading the accounts at the
// service start takes them from there, waiting for no keyring. An item the
// keyring could not give at the start is read on its worker at the first
// need.
TEST(GoogleAccounts, TheStartReadsTheItemsAndALockedOneIsReadLaterOnTheKeyringsWorker) {
    QTemporaryDir dir;
    // The preferences are saved to a real file before the model is made, since its start must
    // already know the addresses to read their items.
    UserDefaults defaults(dir.path() + QStringLiteral("/defaults.json"));
    Preferences prefs;
    prefs.googleAccounts = {QStringLiteral("Ann@X.com"), QStringLiteral("bo@y.com")};
    ASSERT_TRUE(prefs.save(defaults));
    const QString ann = Keychain::googleTokensItem(QStringLiteral("ann@x.com"));
    const QString bo = Keychain::googleTokensItem(QStringLiteral("bo@y.com"));
    StartKeyring keyring;
    keyring.items[ann] = tokensJson("ann");
    keyring.items[bo] = tokensJson("bo");
    keyring.locked = {bo};
    setSecretStoreForTesting(&keyring);
    {
        test::ServedModel w(&keyring, {}, &defaults);
        // The start may read other items too, so the test compares against this count instead of a
        // fixed number.
        const int atStart = keyring.plain;
        test::finish(google::loadGoogleAccounts(*w.model));
        // A copy of the list, but its accounts share their authorisations with the model through
        // the pointers, so the late read below acts on the model's own object.
        const std::vector<GoogleAccount> accounts = sourcesState(*w.model).googleAccounts();
        ASSERT_EQ(accounts.size(), 2u);
        EXPECT_EQ(accounts[0].auth->currentAccessToken(), "ann");
        // Unknown, not absent: the locked item must not make bo look like an account without
        // tokens.
        EXPECT_EQ(accounts[1].auth->tokenState(), GoogleAuth::TokenState::unknown);
        EXPECT_EQ(keyring.plain, atStart) << "the loading waited for the keyring on the main thread";
        EXPECT_TRUE(keyring.later.empty());

        // Unlocking triggers nothing by itself; it is the request for an access token that sends
        // the read to the worker, once and for bo's item alone.
        keyring.locked.clear();
        EXPECT_EQ(test::finish(accounts[1].auth->accessToken()), QStringLiteral("bo"));
        EXPECT_EQ(keyring.later, TextList{bo});
        EXPECT_EQ(keyring.plain, atStart);
    }
    // The override points at a local object, so it is taken back before that object goes. The
    // model was destroyed with the block above, while its keyring was still there.
    setSecretStoreForTesting(nullptr);
}

// A keyring that could not answer as the accounts load (not up yet, left
// locked) drops no account: the older single-account item is owed, and
// once the keyring answers, its account comes first, with the tokens of
// every account; nothing in the keyring is touched.
TEST(GoogleAccounts, AnAccountWhoseItemCouldNotBeReadComesOnceTheKeyringAnswers) {
    AccountsWorld w;
    w.store.put(QString(Keychain::googleTokens), tokensJson("legacy"));
    w.store.put(Keychain::googleTokensItem("ann@x.com"), tokensJson("ann"));
    sourcesState(w.m()).legacyReadThrough = Timestamp{100};
    w.settings({"ann@x.com"});
    const auto itemsBefore = w.store.items();
    // Comes after the items are put and noted and before the loading, so that the loading meets a
    // store that holds both items but cannot give them.
    w.store.setUnavailable(true);
    w.load();
    // Ann's account is known from the settings and is made without its tokens. Nothing in the
    // settings speaks of the older account, so it cannot appear until its item has been read.
    ASSERT_EQ(w.accounts().size(), 1u);
    EXPECT_EQ(w.accounts()[0].auth->tokenState(), GoogleAuth::TokenState::unknown);
    EXPECT_TRUE(keyringOwesAnswers(w.m()));

    // Asked again while it still cannot answer: nothing changes.
    test::finish(adoptLateSecrets(w.m()));
    EXPECT_EQ(w.accounts().size(), 1u);
    EXPECT_TRUE(keyringOwesAnswers(w.m()));

    w.store.setUnavailable(false);
    test::finish(adoptLateSecrets(w.m()));
    // The older account is put in front of the one already there, giving the same order as a
    // loading with a working keyring.
    ASSERT_EQ(w.accounts().size(), 2u);
    EXPECT_FALSE(w.accounts()[0].email);
    EXPECT_EQ(w.accounts()[0].auth->currentAccessToken(), "legacy");
    EXPECT_EQ(w.accounts()[0].auth->clientID, "cid");
    EXPECT_EQ(w.accounts()[0].readThrough, Timestamp{100});
    EXPECT_EQ(w.accounts()[1].email, "ann@x.com");
    EXPECT_EQ(w.accounts()[1].auth->currentAccessToken(), "ann");
    EXPECT_FALSE(keyringOwesAnswers(w.m()));
    EXPECT_EQ(w.store.items(), itemsBefore);
    // Known now: asking again adds nothing.
    test::finish(adoptLateSecrets(w.m()));
    EXPECT_EQ(w.accounts().size(), 2u);
}

TEST(GoogleAccounts, TheOlderAccountLearnsItsAddressAndTakesTheCardsWithoutOne) {
    AccountsWorld w;
    w.store.put(QString(Keychain::googleTokens), tokensJson("legacy"));
    w.settings({"bo@y.com"});
    w.load();
    // One card naming no account, one naming another account and one from Slack: the first is to
    // be taken over, and the second must keep its address.
    coreState(w.m()).setLoops({w.gmailCard("g1", std::nullopt), w.gmailCard("g2", QStringLiteral("bo@y.com")),
                               test::loop("s1", Loop::Kind::reply, Loop::Source::slack)});
    const std::shared_ptr<GoogleAuth> legacy = w.accounts()[0].auth;
    // A card that names no account resolves to the account that has no address yet.
    EXPECT_EQ(googleAccountOf(w.accounts(), coreState(w.m()).loops()[0])->auth, legacy);

    // The reply has capitals on purpose: the address is lowercased before it is returned, stored
    // and written to the cards.
    w.server.on("GET", test::kGmailProfilePath, Reply::json(200, R"({"emailAddress":"Ann@X.com"})"));
    EXPECT_EQ(test::finish(google::googleAccountEmail(w.m(), legacy, w.gmailBase())), "ann@x.com");
    EXPECT_EQ(w.accounts()[0].email, "ann@x.com");
    // The learned address goes in front of bo's, matching the place of the older account in the
    // list.
    EXPECT_EQ(coreState(w.m()).prefs().googleAccounts, (TextList{"ann@x.com", "bo@y.com"}));
    const auto items = w.store.items();
    // The tokens move to the item named by the address: the older item is gone, and the new one
    // holds the same access token, "legacy".
    EXPECT_FALSE(items.contains(QString(Keychain::googleTokens)));
    ASSERT_TRUE(items.contains(Keychain::googleTokensItem("ann@x.com")));
    EXPECT_EQ(decodeJson<Tokens>(items.at(Keychain::googleTokensItem("ann@x.com")))->accessToken, "legacy");
    EXPECT_EQ(coreState(w.m()).loops()[0].gmail->account, "ann@x.com");
    EXPECT_EQ(coreState(w.m()).loops()[1].gmail->account, "bo@y.com");

    // Known now: no further request.
    w.server.clearRequests();
    EXPECT_EQ(test::finish(google::googleAccountEmail(w.m(), legacy, w.gmailBase())), "ann@x.com");
    EXPECT_TRUE(w.server.requests().empty());
}

TEST(GoogleAccounts, AnAddressIsNotAdoptedWhileTheKeyringTakesNoTokens) {
    AccountsWorld w;
    w.store.put(QString(Keychain::googleTokens), tokensJson("legacy"));
    w.load();
    const std::shared_ptr<GoogleAuth> legacy = w.accounts()[0].auth;
    w.server.on("GET", test::kGmailProfilePath, Reply::json(200, R"({"emailAddress":"ann@x.com"})"));
    // The profile still answers, so the call fails at storing the tokens under the new item.
    // Adopting the address anyway would leave the settings naming an account whose item does not
    // exist.
    w.store.setWritesFail(true);
    EXPECT_FALSE(test::finish(google::googleAccountEmail(w.m(), legacy, w.gmailBase())).has_value());
    EXPECT_FALSE(w.accounts()[0].email);
    EXPECT_TRUE(coreState(w.m()).prefs().googleAccounts.empty());
    // The older item must outlive the failed move, as it is the one stored copy of the tokens.
    EXPECT_TRUE(w.store.items().contains(QString(Keychain::googleTokens)));

    w.store.setWritesFail(false);
    // The failure is not remembered: the same call with the same authorisation completes the move
    // once writes work.
    EXPECT_EQ(test::finish(google::googleAccountEmail(w.m(), legacy, w.gmailBase())), "ann@x.com");
    EXPECT_TRUE(w.store.items().contains(Keychain::googleTokensItem("ann@x.com")));
    EXPECT_FALSE(w.store.items().contains(QString(Keychain::googleTokens)));
}

TEST(GoogleAccounts, TheSameGoogleAccountConnectedTwiceKeepsTheOlderConnection) {
    AccountsWorld w;
    w.addAccount("ann@x.com");
    // A second connection under the older item, its address not yet known; the profile then names
    // ann in other capitals, which must still match.
    const std::shared_ptr<GoogleAuth> later = w.connect(std::nullopt, QString(Keychain::googleTokens));
    w.server.on("GET", test::kGmailProfilePath, Reply::json(200, R"({"emailAddress":"ANN@x.com"})"));
    EXPECT_EQ(test::finish(google::googleAccountEmail(w.m(), later, w.gmailBase())), "ann@x.com");
    ASSERT_EQ(w.accounts().size(), 1u);
    // The token carries the item's name, so this shows that the earlier connection stayed. The
    // call itself still succeeds and returns the address.
    EXPECT_EQ(w.accounts()[0].auth->currentAccessToken(), Keychain::googleTokensItem("ann@x.com") + "-access");
    // The dropped connection is emptied and its item removed, so no second set of tokens for the
    // same account is left behind.
    EXPECT_FALSE(later->tokens());
    EXPECT_FALSE(w.store.items().contains(QString(Keychain::googleTokens)));
    EXPECT_TRUE(w.store.items().contains(Keychain::googleTokensItem("ann@x.com")));
}

TEST(GoogleAccounts, LearningAnAddressFailsForAnUnknownAuthorisationOrAFailedProfile) {
    AccountsWorld w;
    // Made but never put in the model's list, so no account holds it; the call answers
    // notConnected before it sends a request.
    const std::shared_ptr<GoogleAuth> stranger = google::makeGoogleAuth(w.m());
    const auto unknown = test::finish(google::googleAccountEmail(w.m(), stranger, w.gmailBase()));
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(std::get<APIError>(unknown.error()).kind, APIError::Kind::notConnected);
    EXPECT_TRUE(w.server.requests().empty());

    const std::shared_ptr<GoogleAuth> legacy = w.connect(std::nullopt, QString(Keychain::googleTokens));
    w.server.on("GET", test::kGmailProfilePath, Reply::json(401, "{}"));
    const auto failed = test::finish(google::googleAccountEmail(w.m(), legacy, w.gmailBase()));
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(isHttpError(failed.error(), QStringLiteral("Google"), 401));
    // A failed profile read changes nothing: the account stays without an address and its tokens
    // stay under the older item.
    EXPECT_FALSE(w.accounts()[0].email);
    EXPECT_TRUE(w.store.items().contains(QString(Keychain::googleTokens)));
}

TEST(GoogleAccounts, AliasesAndSignaturesAreReadOnceADayAndAFailureKeepsWhatWasKnown) {
    AccountsWorld w;
    w.addAccount("ann@x.com");
    test::setNow(w.m(), Timestamp{1000});
    w.server.on("GET", kSendAsPath, Reply::json(200, R"({"sendAs":[
        {"sendAsEmail":"Ann@x.com","signature":"Ann"},
        {"sendAsEmail":"team@x.com","signature":""},
        {"sendAsEmail":"TEAM@x.com","signature":"Second"},
        {"sendAsEmail":"help@x.com","signature":"Help desk"}]})"));
    test::finish(google::refreshGoogleAliases(w.m(), QStringLiteral("ann@x.com"), w.gmailBase()));
    const GoogleAccount& ann = w.accounts()[0];
    EXPECT_EQ(ann.aliases, (TextList{"team@x.com", "team@x.com", "help@x.com"}));
    EXPECT_EQ(ann.signatures, (TextMap<QString>{{"ann@x.com", "Ann"}, {"team@x.com", "Second"}, {"help@x.com", "Help desk"}}));
    EXPECT_EQ(ann.aliasesReadAt, Timestamp{1000});
    EXPECT_EQ(google::googleAliases(w.m(), "ann@x.com"), ann.aliases);

    // One second short of a day after the read at 1000, so the request count stays at 1. At 1000 +
    // 86400 below, the full day has passed and the count becomes 2.
    test::setNow(w.m(), Timestamp{1000 + 86399});
    test::finish(google::refreshGoogleAliases(w.m(), QStringLiteral("ann@x.com"), w.gmailBase()));
    EXPECT_EQ(w.server.count(kSendAsPath), 1);

    // A day on, a failed read keeps the aliases and records the problem.
    test::setNow(w.m(), Timestamp{1000 + 86400});
    w.server.on("GET", kSendAsPath, Reply::json(401, "{}"));
    test::finish(google::refreshGoogleAliases(w.m(), QStringLiteral("ann@x.com"), w.gmailBase()));
    EXPECT_EQ(w.server.count(kSendAsPath), 2);
    EXPECT_EQ(w.accounts()[0].aliases.size(), 3u);
    // The time of the last good read stays as well; a failure does not pass for a fresh read.
    EXPECT_EQ(w.accounts()[0].aliasesReadAt, Timestamp{1000});
    EXPECT_EQ(currentProblem(w.m()), "Google sign-in needs renewing. Reconnect in Settings → Accounts.");

    // With no aliases yet, those the inbox read found stand in.
    w.addAccount("bo@y.com");
    // The server still answers 401, so bo's refresh brings no aliases and the ones noted here are
    // what googleAliases returns.
    sourcesState(w.m()).aliasesRechecked[QStringLiteral("bo@y.com")] = {"b2@y.com"};
    test::finish(google::refreshGoogleAliases(w.m(), QStringLiteral("bo@y.com"), w.gmailBase()));
    EXPECT_EQ(google::googleAliases(w.m(), "bo@y.com"), TextList{"b2@y.com"});
    // An address no account has asks nothing.
    test::finish(google::refreshGoogleAliases(w.m(), QStringLiteral("Bo@y.com"), w.gmailBase()));
    EXPECT_EQ(w.server.count(kSendAsPath), 3);
}

TEST(GoogleAccounts, LookupsCompareAddressesExactly) {
    AccountsWorld w;
    EXPECT_FALSE(google::hasGoogleAccount(w.m(), "ann@x.com"));
    w.connect(std::nullopt, QString(Keychain::googleTokens));
    w.addAccount("Ann@x.com");
    w.addAccount("bo@y.com");
    // Ann's main address is also listed as an alias of bo, to show that the sets of own addresses
    // hold it once.
    google::setGoogleAliases(w.m(), "bo@y.com", {"b2@y.com", "Ann@x.com"});
    google::updateGoogleAccount(w.m(), "Ann@x.com", [](GoogleAccount& a) { a.readThrough = Timestamp{5}; });
    // Set before the stamping, which takes over this time: bo's syncedAt becomes 9.
    sourcesState(w.m()).setLastSync(Timestamp{9});
    google::stampGoogleSyncedAt(w.m(), "bo@y.com");

    EXPECT_TRUE(google::hasGoogleAccount(w.m(), "Ann@x.com"));
    EXPECT_FALSE(google::hasGoogleAccount(w.m(), "ann@x.com"));
    EXPECT_FALSE(google::hasGoogleAccount(w.m(), ""));
    EXPECT_EQ(google::googleReadThrough(w.m(), "Ann@x.com"), Timestamp{5});
    EXPECT_EQ(google::googleReadThrough(w.m(), "ann@x.com"), std::nullopt);
    // Index 2 is bo, as the addressless account connected first stands at 0 and Ann at 1.
    EXPECT_EQ(w.accounts()[2].syncedAt, Timestamp{9});
    EXPECT_EQ(google::ownAddresses(w.m()), (TextSet{"Ann@x.com", "bo@y.com", "b2@y.com"}));
    EXPECT_EQ(google::otherOwnAddresses(w.m(), "BO@y.com"), (TextList{"Ann@x.com", "b2@y.com"}));
    EXPECT_EQ(google::googleAliases(w.m(), "nobody@z.com"), TextList{});
    // The model's own list of the user's addresses, lowercased, takes them in.
    EXPECT_EQ(allOwnAddresses(w.m()), (TextList{"ann@x.com", "b2@y.com", "bo@y.com"}));

    const Loop noAccount = w.gmailCard("g1", std::nullopt);
    const Loop ofBo = w.gmailCard("g2", QStringLiteral("bo@y.com"));
    const Loop ofGone = w.gmailCard("g3", QStringLiteral("gone@z.com"));
    const Loop slack = test::loop("s1", Loop::Kind::reply, Loop::Source::slack);
    // Compares addresses of elements, so the result must point into the list itself and not at a
    // copy.
    EXPECT_EQ(googleAccountOf(w.accounts(), noAccount), &w.accounts()[0]);
    EXPECT_TRUE(google::isLoopOfGoogleAccount(w.m(), ofBo, "bo@y.com"));
    EXPECT_FALSE(google::isLoopOfGoogleAccount(w.m(), ofBo, "BO@y.com"));
    // The card and the question name the same address, but no account has it, so a card of a
    // removed account belongs to none.
    EXPECT_FALSE(google::isLoopOfGoogleAccount(w.m(), ofGone, "gone@z.com"));
    EXPECT_FALSE(google::isLoopOfGoogleAccount(w.m(), slack, "bo@y.com"));
}

TEST(GoogleAccounts, CardsAreLabelledByDomainUnlessTwoAccountsShareIt) {
    AccountsWorld w;
    w.addAccount("ann@x.com");
    const Loop ofAnn = w.gmailCard("g1", QStringLiteral("ann@x.com"));
    // A single account needs no label, as there is nothing to tell it from.
    EXPECT_EQ(accountTag(w.m(), ofAnn), std::nullopt);
    w.addAccount("bo@y.com");
    EXPECT_EQ(accountTag(w.m(), ofAnn), "x.com");
    w.addAccount("cy@x.com");
    // Now ann and cy share x.com, so the domain no longer tells them apart and the full address is
    // used. Bo, alone on y.com, keeps the short label.
    EXPECT_EQ(accountTag(w.m(), ofAnn), "ann@x.com");
    EXPECT_EQ(accountTag(w.m(), w.gmailCard("g2", QStringLiteral("bo@y.com"))), "y.com");
    EXPECT_EQ(accountTag(w.m(), w.gmailCard("g3", QStringLiteral("gone@z.com"))), std::nullopt);
}

TEST(GoogleAccounts, ADraftGetsTheSignatureOfTheAddressItIsSentFrom) {
    AccountsWorld w;
    w.addAccount("ann@x.com");
    w.addAccount("bo@y.com");
    google::updateGoogleAccount(w.m(), "ann@x.com", [](GoogleAccount& a) {
        a.aliases = {"team@x.com"};
        a.signatures = {{"ann@x.com", "Ann"}, {"team@x.com", "The team"}};
    });
    google::updateGoogleAccount(w.m(), "bo@y.com", [](GoogleAccount& a) { a.signatures = {{"bo@y.com", "Bo"}}; });

    // Takes the card by value, so a variant with another draft leaves the caller's card as it was.
    const auto withDraft = [](Loop card, const char* draft = "Thanks!") {
        card.draft = QString::fromUtf8(draft);
        return card;
    };
    Loop card = withDraft(w.gmailCard("g1", QStringLiteral("ann@x.com")));
    EXPECT_EQ(google::signatureForDraft(w.m(), card), "Ann");
    // The address the draft is written as picks the signature. One that is neither the account's
    // own nor an alias, as below, falls back to the account's own signature, "Ann".
    card.gmail->writeAs = QStringLiteral("team@x.com");
    EXPECT_EQ(google::signatureForDraft(w.m(), card), "The team");
    card.gmail->writeAs = QStringLiteral("stranger@x.com");
    EXPECT_EQ(google::signatureForDraft(w.m(), card), "Ann");
    // The draft already ends with the signature after its "-- " line, so none is offered again;
    // the space and newline behind "Ann" do not hide it. A blank draft gets none either.
    EXPECT_EQ(google::signatureForDraft(w.m(), withDraft(card, "Thanks!\n\n-- \nAnn \n")), std::nullopt);
    EXPECT_EQ(google::signatureForDraft(w.m(), withDraft(card, " ")), std::nullopt);
    EXPECT_EQ(google::signatureForDraft(w.m(), withDraft(w.gmailCard("g2", QStringLiteral("gone@z.com")))),
              std::nullopt);

    Loop recap = withDraft(test::loop("r1", Loop::Kind::recap, Loop::Source::calendar));
    RecapRef ref;
    // A recap card has its account in its own reference, not in a Gmail one, and the signature is
    // found through it.
    ref.account = QStringLiteral("bo@y.com");
    recap.recap = ref;
    EXPECT_EQ(google::signatureForDraft(w.m(), recap), "Bo");

    Loop promise = withDraft(test::loop("p1", Loop::Kind::promise, Loop::Source::gmail));
    // The counterpart is the other person, whose address picks no signature; the account named by
    // the promise does.
    promise.counterpartEmail = QStringLiteral("cy@z.com");
    PromiseRef owed;
    owed.account = QStringLiteral("bo@y.com");
    promise.promise = owed;
    EXPECT_EQ(google::signatureForDraft(w.m(), promise), "Bo");

    // Turning the preference off silences the same recap card that was given "Bo" above.
    coreState(w.m()).mutatePrefs([](Preferences& p) { p.addsSignature = false; });
    EXPECT_EQ(google::signatureForDraft(w.m(), recap), std::nullopt);
}

TEST(GoogleAccounts, SendAsAndSignaturesAndAliasesOfMessages) {
    GoogleAccount account;
    account.email = QStringLiteral("Ann@x.com");
    // The entry matches the account's address in all but case, so it counts as the account's own:
    // it yields a signature and no alias.
    account.applySendAs({{QStringLiteral("ann@x.com"), QStringLiteral("Ann")}}, Timestamp{7});
    EXPECT_TRUE(account.aliases.empty());
    EXPECT_EQ(account.signatures.size(), 1u);
    EXPECT_EQ(account.aliasesReadAt, Timestamp{7});

    struct SignCase {
        const char* body;
        std::optional<QString> signature;
        const char* out;
    };
    // In the first case, the newlines ending the body and the blanks around the signature are
    // trimmed, then both are joined by an empty line and "-- ". An absent or blank signature
    // leaves the body as it is, outer spaces included, and so does a body that already ends with
    // the signature.
    for (const SignCase& c : {
             SignCase{"Hi\n\n", QStringLiteral(" Ann\n"), "Hi\n\n-- \nAnn"},
             SignCase{" Hi \n", std::nullopt, " Hi \n"},
             SignCase{" Hi \n", QStringLiteral(" \n"), " Hi \n"},
             SignCase{"Hi\n-- \nAnn\n", QStringLiteral("Ann"), "Hi\n-- \nAnn\n"},
         })
        EXPECT_EQ(bodyWithSignature(QString::fromUtf8(c.body), c.signature), QString::fromUtf8(c.out)) << c.body;

    const auto message = [](std::vector<const char*> to, std::vector<const char*> cc) {
        EmailMessage m;
        for (const char* a : to)
            m.to.push_back(EmailAddress{{}, QString::fromLatin1(a)});
        for (const char* a : cc)
            m.cc.push_back(EmailAddress{{}, QString::fromLatin1(a)});
        return m;
    };
    const TextList aliases = {"Team@x.com", "help@x.com"};
    // The alias is found whatever the capitals on either side, and is returned lowercased.
    EXPECT_EQ(aliasAddressed(message({"cy@z.com", "TEAM@x.com"}, {}), "ann@x.com", aliases), "team@x.com");
    // The account's own address among the recipients wins over an alias in Cc, so no alias is
    // reported. Without it, as in the next check, an alias in Cc is enough.
    EXPECT_EQ(aliasAddressed(message({"Ann@x.com"}, {"help@x.com"}), "ann@x.com", aliases), std::nullopt);
    EXPECT_EQ(aliasAddressed(message({"cy@z.com"}, {"help@x.com"}), "ann@x.com", aliases), "help@x.com");
    EXPECT_EQ(aliasAddressed(message({"cy@z.com"}, {}), "ann@x.com", aliases), std::nullopt);
}

} // namespace
} // namespace brx
