// The connection sync against a fake vault of the service: pacing, pushes,
// pulls, removals across two computers, and removals that arrive while a
// pass waits for the service.

#include "connectors/ConnectionSync.h"

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/SyncState.h"
#include "model/records/PeopleBook.h"
#include "model/records/SendReport.h"
#include "service/GoogleAuth.h"
#include "slack/SlackWorkspace.h"
#include "trackers/GitHubConnect.h"

#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;

const QString kVault = QStringLiteral("/brenvix/api/vault");
const QString kCredential = QStringLiteral("/brenvix/api/vault/credential");

// The service's vault as a server keeps it. Query values are read the way
// a form decoder reads them ("+" is a space), so a "+" sent as it is names
// another entry.
struct FakeVault {
    // A deleted entry stays in the list with its mark and a new version. This is how a computer
    // that still has the connection learns that it was removed.
    struct Entry {
        QString provider, externalId, label, credential;
        qint64 version = 0;
        bool deleted = false;
    };
    std::vector<Entry> entries;
    // One counter serves the whole vault, and a push or a deletion takes the next number, so a
    // higher version is a later change.
    qint64 nextVersion = 1;
    // Runs as a listing arrives, before it is answered.
    std::function<void()> whileListing;
    // The answer to a push, when the test gives one.
    std::optional<QByteArray> pushAnswer;

    static std::pair<QString, QString> providerAndId(const QByteArray& rawQuery) {
        QString provider, id;
        for (const QByteArray& item : rawQuery.split('&')) {
            const qsizetype eq = item.indexOf('=');
            QByteArray value = item.mid(eq + 1);
            // Done before the percent decoding. The other way round, a "+" that was correctly sent
            // as %2B would also turn into a space.
            value.replace('+', ' ');
            const QString decoded = QUrl::fromPercentEncoding(value);
            if (item.left(eq) == "provider")
                provider = decoded;
            else if (item.left(eq) == "externalId")
                id = decoded;
        }
        return {provider, id};
    }
    // Finds deleted entries too; callers that want a live one check the mark. The pointer goes
    // into the vector and is lost when an entry is added.
    Entry* find(const QString& provider, const QString& id) {
        for (Entry& e : entries)
            if (e.provider == provider && e.externalId == id)
                return &e;
        return nullptr;
    }
    static FakeHttpServer::Reply json(const QJsonObject& o) {
        return FakeHttpServer::Reply::json(200, QJsonDocument(o).toJson(QJsonDocument::Compact));
    }

    // The handlers keep a pointer to this vault, so it must outlive the server; the tests declare
    // the vault before the computer. Several computers can be served from one vault, each with its
    // own server.
    void serve(FakeHttpServer& server) {
        server.on("GET", kVault, [this](const FakeHttpServer::Request&) {
            if (whileListing)
                whileListing();
            // The listing holds no credentials, only what a computer needs to decide what to
            // fetch. Deleted entries are listed as well.
            QJsonArray rows;
            for (const Entry& e : entries)
                rows.append(QJsonObject{{"provider", e.provider}, {"externalId", e.externalId}, {"label", e.label},
                                        {"version", double(e.version)}, {"deleted", e.deleted}});
            return json({{"entries", rows}});
        });
        server.on("PUT", kVault, [this](const FakeHttpServer::Request& r) {
            const QJsonObject body = r.json();
            // A given answer leaves the entries untouched, so the listing that follows does not
            // show what was pushed.
            if (pushAnswer)
                return FakeHttpServer::Reply::json(200, *pushAnswer);
            Entry* e = find(body.value("provider").toString(), body.value("externalId").toString());
            if (!e) {
                Entry added;
                added.provider = body.value("provider").toString();
                added.externalId = body.value("externalId").toString();
                entries.push_back(added);
                // Points to the new element only after it was added, since push_back may move the
                // entries.
                e = &entries.back();
            }
            e->label = body.value("label").toString();
            e->credential = body.value("credential").toString();
            // A push brings a deleted entry back to life. A computer that pushed a removed
            // connection again would therefore undo the removal, which the removal tests would
            // notice.
            e->deleted = false;
            e->version = nextVersion++;
            return json({{"version", double(e->version)}});
        });
        server.on("DELETE", kVault, [this](const FakeHttpServer::Request& r) {
            const auto [provider, id] = providerAndId(r.rawQuery);
            // Deleting twice changes nothing the second time: no new version is taken, and the
            // answer is the same.
            if (Entry* e = find(provider, id); e && !e->deleted) {
                e->deleted = true;
                e->credential.clear();
                e->version = nextVersion++;
            }
            return json({});
        });
        server.on("GET", kCredential, [this](const FakeHttpServer::Request& r) {
            const auto [provider, id] = providerAndId(r.rawQuery);
            const Entry* e = find(provider, id);
            // A deleted entry is answered like an unknown one, so its credential cannot be
            // fetched.
            if (!e || e->deleted)
                return FakeHttpServer::Reply::json(404, "{}");
            return json({{"credential", e->credential}, {"label", e->label}});
        });
    }
    // A live entry as another computer pushed it.
    void pushed(const QString& provider, const QString& id, const QString& credential) {
        // The id doubles as the label. The first entry of a new vault gets version 1, the number
        // the table of pulls expects.
        entries.push_back({provider, id, id, credential, nextVersion++, false});
    }
};

// One computer signed in to the service, keeping its connections in the
// account, with the service's own Google client.
struct Mac : test::ServedModelWithSecrets {
    explicit Mac(FakeVault& vault) {
        vault.serve(server);
        agree(true);
        coreState(*model).mutatePrefs([](Preferences& p) {
            // The consent the sync needs; a test below shows that version 2 is not enough.
            p.dataSharingVersion = 3;
            p.demoMode = false;
        });
        test::storeServiceSession(*this);
        // Google accounts in the vault name the OAuth client they belong to. Those of "client-1"
        // can be taken here, those of another client cannot.
        sourcesState(*model).brenvixClient =
            GoogleOAuthClient{QStringLiteral("client-1"), QStringLiteral("secret-1")};
    }
    void addGoogle(const QString& address) {
        GoogleAccount account = test::googleAccount(*model, address, true);
        // Set to the service's own client, so that the account is one the sync keeps in the vault.
        account.auth->clientID = QStringLiteral("client-1");
        sourcesState(*model).mutateGoogleAccounts(
            [&](std::vector<GoogleAccount>& all) { all.push_back(account); });
    }
    TextList googleAddresses() const {
        TextList out;
        for (const GoogleAccount& a : sourcesState(*model).googleAccounts())
            out.push_back(a.email.value_or(QString()));
        return out;
    }
    // Runs one pass to its end, so the checks after it see the finished state. It is forced unless
    // the test is about the pacing.
    void pass(bool force = true) { test::finish(connectors::syncConnections(*model, force)); }
    // Counts since the server began and compares the whole path, so requests for a credential are
    // not counted as listings.
    int count(const QByteArray& method, const QString& path) const {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.method == method && r.path == path;
        return n;
    }
    const ConnectionSyncState& state() const { return syncState(*model).connectionSync; }
};

TEST(ConnectionSync, PacingAndWhenItRunsAtAll) {
    struct Row {
        const char* what;
        bool force;
        double after;
        bool runs;
    } const rows[] = {
        {"unforced 299 s after the last pass", false, 299, false},
        {"unforced 300 s after", false, 300, true},
        {"forced at once", true, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeVault vault;
        Mac mac(vault);
        const Timestamp start = coreState(*mac.model).exactNow;
        // Nothing has run before, so even an unforced pass goes out. This is the pass the waiting
        // time is measured from.
        mac.pass(false);
        ASSERT_EQ(mac.count("GET", kVault), 1);
        // The time is set rather than waited for. The limit itself counts as enough: at 299 s
        // there is still one listing, at 300 s there are two.
        coreState(*mac.model).exactNow = start + row.after;
        mac.pass(row.force);
        EXPECT_EQ(mac.count("GET", kVault), row.runs ? 2 : 1);
    }

    // Not kept in the account: in demo mode, without the session's renewal,
    // or at an older consent, no request leaves.
    const std::function<void(Mac&)> offs[] = {
        [](Mac& m) { coreState(*m.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); },
        [](Mac& m) { saveSecret(*m.model, QString(), Keychain::brenvixRenewal); },
        [](Mac& m) { coreState(*m.model).mutatePrefs([](Preferences& p) { p.dataSharingVersion = 2; }); },
    };
    // The passes are forced, so it is the missing condition that holds them back and not the
    // pacing.
    for (const auto& off : offs) {
        FakeVault vault;
        Mac mac(vault);
        off(mac);
        mac.pass();
        EXPECT_TRUE(mac.server.requests().empty());
    }

    // Switched off: the record is emptied and nothing is sent.
    FakeVault vault;
    Mac mac(vault);
    // Both parts of the record are filled first, so that the check below can see them emptied. The
    // waiting removal is dropped as well and never sent.
    syncState(*mac.model).connectionSync.versions = {{"github|github", 3}};
    syncState(*mac.model).connectionSync.removals = {"github|github"};
    coreState(*mac.model).mutatePrefs([](Preferences& p) { p.keepsConnections = false; });
    mac.pass();
    EXPECT_EQ(mac.state(), ConnectionSyncState{});
    EXPECT_TRUE(mac.server.requests().empty());
}

TEST(ConnectionSync, PushesOnlyWhatChangedAndRecordsTheAnsweredVersion) {
    FakeVault vault;
    // One computer goes through all the steps, so each starts from the record the step before left
    // behind.
    Mac mac(vault);
    const QString key = QStringLiteral("linear|linear");
    struct Step {
        const char* what;
        QString linearKey;
        std::optional<QByteArray> answer;
        int puts; // in all, so far
        std::optional<qint64> version;
        bool inStep; // the key's fingerprint is the one kept
    } const steps[] = {
        {"a new key, answered 7.0", "lin_api_one", R"({"version":7.0})", 1, 7, true},
        {"the same key again", "lin_api_one", R"({"version":8})", 1, 7, true},
        {"a changed key, answered without a version", "lin_api_two", "{}", 2, 7, false},
        {"sent again at the next pass", "lin_api_two", R"({"version":9})", 3, 9, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        sourcesState(*mac.model).mutateSecrets([&](TextMap<QString>& s) {
            s[QString(Keychain::linearApiKey)] = step.linearKey;
        });
        // Version 8 in the second step must never be recorded: the key did not change, nothing is
        // pushed, and 7 stays. In the third step the push is sent but its answer has no version,
        // so both the 7 and the old fingerprint stay. That is why the fourth step sends the same
        // key again and records 9.
        vault.pushAnswer = step.answer;
        const int listed = mac.count("GET", kVault);
        mac.pass();
        EXPECT_EQ(mac.count("PUT", kVault), step.puts);
        EXPECT_EQ(mac.state().versions.contains(key) ? std::optional(mac.state().versions.at(key)) : std::nullopt,
                  step.version);
        // The fingerprint is taken of the credential as it is sent, the JSON around the key, and
        // not of the bare key.
        const QString fingerprint =
            connectors::credentialFingerprint(QStringLiteral(R"({"key":"%1"})").arg(step.linearKey));
        EXPECT_EQ(mac.state().kept.contains(key) && mac.state().kept.at(key) == fingerprint, step.inStep);
        // A push without a version ends the pass before the listing.
        EXPECT_EQ(mac.count("GET", kVault), listed + (step.inStep ? 1 : 0));
    }
    const auto& sent = mac.server.requests();
    // The first push of the run, so the body below carries the first key.
    const auto put = std::ranges::find_if(sent, [](const auto& r) { return r.method == "PUT"; });
    ASSERT_NE(put, sent.end());
    // The credential is a text that contains JSON, not a nested object; the service stores it
    // without looking inside.
    EXPECT_EQ(put->json(), (QJsonObject{{"provider", "linear"}, {"externalId", "linear"}, {"label", "Linear"},
                                        {"credential", R"({"key":"lin_api_one"})"}}));
    EXPECT_EQ(put->header("Authorization"), "Bearer ACCESS");
}

TEST(ConnectionSync, WhatIsTakenFromTheVault) {
    struct Row {
        const char* what;
        std::function<void(Mac&, FakeVault&)> given;
        std::function<void(Mac&)> check;
        int fetches;
    } const rows[] = {
        {"a Cursor entry is never fetched",
         [](Mac&, FakeVault& v) { v.pushed("cursor", "cursor", R"({"key":"cur"})"); },
         [](Mac& m) {
             // Unlike the Google account of another client further down, this entry leaves no
             // trace: no secret and no version either.
             EXPECT_FALSE(hasSecret(*m.model, Keychain::cursorApiKey));
             EXPECT_FALSE(m.state().versions.contains("cursor|cursor"));
         },
         0},
        {"a GitHub token is taken",
         [](Mac&, FakeVault& v) { v.pushed("github", "github", R"({"token":"ghp_other"})"); },
         [](Mac& m) {
             EXPECT_EQ(secret(*m.model, Keychain::githubToken), "ghp_other");
             // Recording the fingerprint along with the token marks it as in step, so the next
             // pass does not push back what it has just taken.
             EXPECT_TRUE(m.state().kept.contains("github|github"));
             EXPECT_EQ(m.state().versions.at("github|github"), 1);
         },
         1},
        {"a Google account of another OAuth client is left, its version recorded",
         [](Mac&, FakeVault& v) {
             v.pushed("google", "c@x.com", R"({"clientId":"client-2","refreshToken":"r"})");
         },
         [](Mac& m) {
             // The entry has to be fetched once to learn its client. A refresh token works only
             // for the client it was issued to, so the account is not added, and the recorded
             // version spares fetching it again.
             EXPECT_TRUE(m.googleAddresses().empty());
             EXPECT_EQ(m.state().versions.at("google|c@x.com"), 1);
             EXPECT_FALSE(m.state().kept.contains("google|c@x.com"));
         },
         1},
        {"a Google account of this client is added",
         [](Mac&, FakeVault& v) {
             v.pushed("google", "c@x.com", R"({"clientId":"client-1","refreshToken":"r"})");
         },
         [](Mac& m) {
             EXPECT_EQ(m.googleAddresses(), TextList{"c@x.com"});
             // The account is usable only if the token came with it, so the test looks beyond the
             // address.
             EXPECT_EQ(sourcesState(*m.model).googleAccounts().front().auth->tokens()->refreshToken, "r");
         },
         1},
        {"another Slack team and user is ignored",
         [](Mac& m, FakeVault& v) {
             // This computer is T1:U1 while the entry is T2:U2. The entry is fetched, as the count
             // of 1 shows, but its tokens are not stored.
             sourcesState(*m.model).slackIdentity = SlackIdentity{"U1", "T1", "https://acme.slack.com/"};
             v.pushed("slack", "T2:U2", R"({"appToken":"xapp-2","userToken":"xoxp-2"})");
         },
         [](Mac& m) { EXPECT_FALSE(hasSecret(*m.model, Keychain::slackUserToken)); }, 1},
        {"a deleted Google entry takes the account off when its version was recorded lower",
         [](Mac& m, FakeVault& v) {
             m.addGoogle("d@x.com");
             syncState(*m.model).connectionSync.versions = {{"google|d@x.com", 1}};
             // The matching fingerprint stops the pass from pushing the account before it reads
             // the listing. A push would revive the deleted entry and hide the removal.
             syncState(*m.model).connectionSync.kept = {
                 {"google|d@x.com",
                  connectors::credentialFingerprint(R"({"clientId":"client-1","refreshToken":"refresh"})")}};
             v.entries.push_back({"google", "d@x.com", "d@x.com", {}, 4, true});
         },
         [](Mac& m) {
             // Recorded 1 and listed 4 as deleted means that the removal is newer than what this
             // computer knew, so the account goes. The fingerprint goes with it, and version 4
             // stays on record.
             EXPECT_TRUE(m.googleAddresses().empty());
             EXPECT_EQ(m.state().versions.at("google|d@x.com"), 4);
             EXPECT_FALSE(m.state().kept.contains("google|d@x.com"));
         },
         0},
        {"a deleted Google entry never seen here keeps the account",
         [](Mac& m, FakeVault& v) {
             m.addGoogle("d@x.com");
             // Kept in step, so not pushed again, but no version recorded.
             syncState(*m.model).connectionSync.kept = {
                 {"google|d@x.com",
                  connectors::credentialFingerprint(R"({"clientId":"client-1","refreshToken":"refresh"})")}};
             v.entries.push_back({"google", "d@x.com", "d@x.com", {}, 4, true});
         },
         [](Mac& m) {
             // Without a recorded version the deletion cannot be known to concern this account,
             // which may have been added here since. The account stays, and 4 is recorded so that
             // the entry counts as seen.
             EXPECT_EQ(m.googleAddresses(), TextList{"d@x.com"});
             EXPECT_EQ(m.state().versions.at("google|d@x.com"), 4);
         },
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeVault vault;
        // A new vault and a new computer for each row, so the version numbers start at 1 again.
        Mac mac(vault);
        row.given(mac, vault);
        mac.pass();
        row.check(mac);
        // Deleted entries must show 0 here: the listing alone is enough to act on them.
        EXPECT_EQ(mac.count("GET", kCredential), row.fetches);
    }
}

// A failed request ends the pass where it failed; what it was for is tried
// again at the next pass, 300 s later.
TEST(ConnectionSync, AFailedRequestEndsThePass) {
    struct Row {
        const char* what;
        std::function<void(Mac&, FakeVault&)> given;
        std::function<void(Mac&)> check;
    } const rows[] = {
        {"a refused deletion stays queued",
         [](Mac& m, FakeVault&) {
             // The route is set again after the vault's own, and the row relies on the later one
             // answering.
             syncState(*m.model).connectionSync.removals = {"github|github"};
             m.server.on("DELETE", kVault, FakeHttpServer::Reply::json(401, "{}"));
             // A key that is ready to be pushed. That it is not sent shows that deletions go
             // before pushes and that a refused one stops the rest.
             saveSecret(*m.model, QStringLiteral("lin_api_one"), Keychain::linearApiKey);
         },
         [](Mac& m) {
             EXPECT_EQ(m.state().removals, TextList{"github|github"});
             EXPECT_EQ(m.count("PUT", kVault), 0);
         }},
        {"a credential answer without a credential",
         [](Mac& m, FakeVault& v) {
             v.pushed("github", "github", R"({"token":"ghp_vault"})");
             // A second entry to take. One credential request in all shows that the pass ended at
             // the first bad answer and did not go on to this one.
             v.pushed("linear", "linear", R"({"key":"lin_api_vault"})");
             m.server.on("GET", kCredential, FakeHttpServer::Reply::json(200, "{}"));
         },
         [](Mac& m) {
             EXPECT_EQ(m.count("GET", kCredential), 1);
             EXPECT_FALSE(hasSecret(*m.model, Keychain::githubToken));
             // No version may be recorded for an entry that was not taken, or the next pass would
             // think it already seen.
             EXPECT_FALSE(m.state().versions.contains("github|github"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeVault vault;
        Mac mac(vault);
        row.given(mac, vault);
        mac.pass(false);
        row.check(mac);
        const std::size_t sent = mac.server.requests().size();
        // A failed pass counts for the pacing too: one second before the limit an unforced pass
        // sends nothing, so a failing service is not asked again at once.
        coreState(*mac.model).exactNow = coreState(*mac.model).exactNow + 299;
        mac.pass(false);
        EXPECT_EQ(mac.server.requests().size(), sent);
    }
}

// A removal reaches the vault and the other computer, and never comes back,
// for an address with a "+" in it.
TEST(ConnectionSync, ARemovalGoesEverywhereAndStaysGone) {
    // Created before the computers, so that it catches the whole exchange.
    test::LogCapture log;
    FakeVault vault;
    Mac here(vault);
    Mac there(vault);
    const QString address = QStringLiteral("a+b@gmail.com");
    const QString key = QStringLiteral("google|a+b@gmail.com");
    here.addGoogle(address);
    // The order matters: the first pass puts the account into the vault, and the second, on the
    // other computer, takes it from there.
    here.pass();
    there.pass();
    ASSERT_EQ(there.googleAddresses(), TextList{address});

    // Taken off here by the user.
    sourcesState(*here.model).mutateGoogleAccounts([](std::vector<GoogleAccount>& all) { all.clear(); });
    // Emptying the list is not enough. This note queues the removal, and without it the next pass
    // would have nothing to tell the vault.
    noteConnectionRemoved(*here.model, QStringLiteral("google"), address);
    ASSERT_EQ(here.state().removals, TextList{key});
    here.pass();
    const auto del = std::ranges::find_if(here.server.requests(), [](const auto& r) { return r.method == "DELETE"; });
    ASSERT_NE(del, here.server.requests().end());
    EXPECT_EQ(del->rawQuery, "externalId=a%2Bb%40gmail.com&provider=google");
    ASSERT_TRUE(vault.entries.front().deleted);
    EXPECT_TRUE(here.state().removals.empty());

    // The other computer drops it; later passes bring it back nowhere.
    there.pass();
    EXPECT_TRUE(there.googleAddresses().empty());
    // Further rounds in both directions, because a computer that still thought the account its own
    // would push it and revive the entry.
    for (int i = 0; i < 2; ++i) {
        here.pass();
        there.pass();
    }
    EXPECT_TRUE(here.googleAddresses().empty());
    EXPECT_TRUE(there.googleAddresses().empty());
    // The queue was emptied by the answered deletion, so later passes do not send it again.
    EXPECT_EQ(here.count("DELETE", kVault), 1);
    // What this computer pushed itself it never has to fetch.
    EXPECT_EQ(here.count("GET", kCredential), 0);
    // Neither the tokens nor the vault's bodies are logged.
    EXPECT_FALSE(log.all().contains(u"refreshToken"));
    EXPECT_FALSE(log.all().contains(u"ACCESS"));
}

// The user disconnects GitHub while a pass waits for the listing, in which
// another computer changed the token: the pass does not take it back, and
// the next one deletes the entry.
TEST(ConnectionSync, ARemovalWhileThePassWaitsForTheListing) {
    FakeVault vault;
    Mac mac(vault);
    const QString key = QStringLiteral("github|github");
    saveSecret(*mac.model, QStringLiteral("ghp_mine"), Keychain::githubToken);
    mac.pass();
    ASSERT_EQ(mac.state().versions.at(key), 1);

    // The entry is changed directly, as a push from another computer would do it. Its version is
    // now above the 1 recorded here, which would normally make the pass fetch it.
    vault.entries.front().credential = R"({"token":"ghp_changed"})";
    vault.entries.front().version = vault.nextVersion++;
    vault.whileListing = [&] {
        vault.whileListing = nullptr;
        trackers::disconnectGitHub(*mac.model, true);
    };
    mac.pass();
    EXPECT_FALSE(hasSecret(*mac.model, Keychain::githubToken));
    EXPECT_EQ(mac.count("GET", kCredential), 0);
    // The pass was already past its deletions when the removal came in, so the key waits for the
    // next one.
    EXPECT_EQ(mac.state().removals, TextList{key});
    // With no time on record the next pass is not held back for 300 s. This is why the unforced
    // pass below runs at once and sends the deletion.
    EXPECT_EQ(syncState(*mac.model).connectionsSyncedAt, std::nullopt);

    mac.pass(false);
    EXPECT_FALSE(hasSecret(*mac.model, Keychain::githubToken));
    EXPECT_EQ(mac.count("DELETE", kVault), 1);
    EXPECT_TRUE(vault.entries.front().deleted);
    EXPECT_TRUE(mac.state().removals.empty());
    EXPECT_FALSE(mac.state().kept.contains(key));
}

// A secret the keyring could not read builds no list: nothing is pushed or
// taken, and the hand-off hears of no connection.
// The user switches this computer to another Slack workspace: the earlier
// workspace's tokens leave the account at the next pass, and a computer
// that signs in afterwards takes only the new workspace's.
TEST(ConnectionSync, ASwitchedSlackWorkspaceLeavesTheAccount) {
    FakeVault vault;
    Mac here(vault);
    // The tokens and the identity are in place before the workspace is noted, so the note compares
    // the new workspace with the one kept earlier.
    const auto connect = [&](const char* user, const char* team, const char* userToken,
                             const char* appToken) {
        saveSecret(*here.model, QString::fromLatin1(userToken), Keychain::slackUserToken);
        saveSecret(*here.model, QString::fromLatin1(appToken), Keychain::slackAppToken);
        // What the restarted connection reads from Slack.
        sourcesState(*here.model).slackIdentity = SlackIdentity{user, team, "https://acme.slack.com/"};
        slack::noteSlackWorkspace(*here.model, QString::fromLatin1(user), QString::fromLatin1(team));
    };
    connect("U1", "T1", "xoxp-1", "xapp-1");
    here.pass();
    // The key is made of team and user, in that order, although the identity is written with the
    // user first.
    ASSERT_TRUE(here.state().kept.contains("slack|T1:U1"));

    connect("U2", "T2", "xoxp-2", "xapp-2");
    // The removal is queued as soon as the switch is noted, before a pass runs, and the old
    // version is forgotten with it.
    EXPECT_EQ(here.state().removals, TextList{"slack|T1:U1"});
    EXPECT_FALSE(here.state().versions.contains("slack|T1:U1"));
    here.pass();
    // Looked up after the pass, because pushing the new workspace may move the entries and leave
    // an earlier pointer invalid.
    const FakeVault::Entry* old = vault.find("slack", "T1:U1");
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->deleted);
    EXPECT_TRUE(old->credential.isEmpty());
    EXPECT_TRUE(here.state().removals.empty());
    ASSERT_TRUE(vault.find("slack", "T2:U2"));

    // A computer without a Slack identity of its own, unlike the one in the table above that
    // ignored another team's entry. It takes the live entry it finds.
    Mac fresh(vault);
    fresh.pass();
    EXPECT_EQ(secret(*fresh.model, Keychain::slackUserToken), std::optional<QString>("xoxp-2"));
    EXPECT_EQ(fresh.count("GET", kCredential), 1) << "the deleted workspace is never fetched";
}

TEST(ConnectionSync, AnUnreadableKeyringBuildsNoList) {
    FakeVault vault;
    Mac mac(vault);
    saveSecret(*mac.model, QStringLiteral("lin_api_one"), Keychain::linearApiKey);
    // One unreadable secret is enough to hold everything back. An unreadable token looks like a
    // missing one, and acting on such a list could treat a connection as gone.
    unavailableSecrets(*mac.model).insert(QStringLiteral("github_token"));
    // Gives the pass something to take as well, so the test would notice either direction going
    // ahead.
    vault.pushed("github", "github", R"({"token":"ghp_vault"})");
    mac.pass();
    EXPECT_EQ(mac.count("PUT", kVault), 0);
    // The pass stops before the listing, so it has not read the vault at all.
    EXPECT_EQ(mac.count("GET", kVault), 0);
    EXPECT_FALSE(hasSecret(*mac.model, Keychain::githubToken));
    // The hand-off gives an empty list, not one that holds just the readable Linear key.
    EXPECT_TRUE(test::finish(appWiring().connectionCredentials(*mac.model)).empty());
}

TEST(ConnectionSync, KeysFingerprintsAndTheKeptNote) {
    // The address is put in lower case, so that one account written in two ways has one key. Slack
    // ids keep their capitals.
    EXPECT_EQ(connectors::connectionKey("google", "A@X.com"), "google|a@x.com");
    EXPECT_EQ(connectors::connectionKey("slack", "T1:U1"), "slack|T1:U1");
    // The first 8 bytes of the SHA-256 of the JSON string "a\/b".
    EXPECT_EQ(connectors::credentialFingerprint("a/b"),
              QString::fromLatin1(QCryptographicHash::hash(R"("a\/b")", QCryptographicHash::Sha256).left(8).toHex()));
    // Eight bytes written in hex are 16 characters.
    EXPECT_EQ(connectors::credentialFingerprint("a/b").size(), 16);

    FakeVault vault;
    Mac mac(vault);
    // The flag chooses between "Both are" and "It's", for two secrets or one. The part about the
    // account appears only while connections are kept there, as the second check shows.
    EXPECT_EQ(connectors::connectionKeptNote(*mac.model, true),
              "Both are kept in your keyring, and encrypted in your Brenvix account so your other computers "
              "connect too.");
    coreState(*mac.model).mutatePrefs([](Preferences& p) { p.keepsConnections = false; });
    EXPECT_EQ(connectors::connectionKeptNote(*mac.model, false), "It's kept in your keyring.");
}

} // namespace
} // namespace brx
