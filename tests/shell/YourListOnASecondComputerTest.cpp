// Two computers signed in to one fake service, each in a fresh home on the
// sample day, running the app's own composition and task cycles on a fake
// clock. The user connects the mail on the first: its first cycle reads the
// inbox and pushes the list without the sample cards. The second, connected
// to the same account with an empty inbox, adopts the list on its first
// cycle and welcomes the user back with the count of the open cards the
// service holds.
#include "foundation/AppFolder.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "google/GoogleConnect.h"
#include "google/MailReads.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "service/GraphDevice.h"
#include "shell/Tasks.h"
#include "tests/shell/FixMailWorld.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx::your_list_on_a_second_computer_test {
namespace {

using test::FakeHttpServer;

const QString kMe = QStringLiteral("me@firm.example");
const QString kGraph = QStringLiteral("/brenvix/api/graph");
constexpr qint64 kStartUnix = 1778307200;

// The service's graph, one for both computers: facts kept by kind and id,
// numbered as they come; a page gives what came after its cursor.
struct OneGraph {
    struct Held {
        QJsonObject fact;
        qint64 seq;
    };
    std::vector<Held> held;
    qint64 seq = 0;

    void serveOn(FakeHttpServer& server) {
        server.on("POST", kGraph, [this](const FakeHttpServer::Request& r) {
            for (const QJsonValue& v : r.json().value("facts").toArray()) {
                const QJsonObject fact = v.toObject();
                std::erase_if(held, [&](const Held& h) {
                    return h.fact.value("kind") == fact.value("kind") && h.fact.value("id") == fact.value("id");
                });
                held.push_back({fact, ++seq});
            }
            return FakeHttpServer::Reply::json(200, R"({"rejected":0})");
        });
        server.on("GET", kGraph, [this](const FakeHttpServer::Request& r) {
            const qint64 since = r.query.queryItemValue(QStringLiteral("since")).toLongLong();
            QJsonArray page;
            for (const Held& h : held)
                if (h.seq > since)
                    page.append(h.fact);
            const QJsonObject answer{{"facts", page}, {"next", std::max(since, seq)}, {"more", false}};
            return FakeHttpServer::Reply::json(200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
        });
    }
    std::vector<QJsonObject> cards() const {
        std::vector<QJsonObject> out;
        for (const Held& h : held)
            if (h.fact.value("kind") == "loop")
                out.push_back(h.fact);
        return out;
    }
};

struct FreshFolder {
    FreshFolder() {
        resetAppSupportFolderForTests();
        LocalCipher::resetKeyCacheForTesting();
    }
    ~FreshFolder() {
        resetAppSupportFolderForTests();
        LocalCipher::resetKeyCacheForTesting();
    }
};

// A computer in a fresh home on the sample day, signed in to the service,
// with the mailbox of me@firm.example on its fake server and the graph
// `graph`. `connect()` connects the mail as the user does (the samples go)
// and starts the app's cycles.
struct Computer : test::FreshHome, FreshFolder, test::ComposedWiring, test::SealedSecrets, test::ServedModel {
    test::FakeMailbox mailbox{server, kMe};
    std::shared_ptr<GoogleAuth> auth;

    explicit Computer(OneGraph& graph) : ServedModel(&store) {
        graph.serveOn(server);
        test::serveDecisions(server, QStringLiteral("/openai/v1/decisions"));
        agree(true);
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = true;
            p.hasOnboarded = true;
            p.dataSharingVersion = 4;
        });
        coreState(*model).exactNow = Timestamp::fromUnixSeconds(double(kStartUnix));
        loadDemoData(*model);
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")},
                                         {QString(Keychain::brenvixSession), QStringLiteral("sess")}});
        taskBeats(*model).menuBarCheck = [](AppModel&) -> QCoro::Task<> { co_return; };
        taskBeats(*model).trackers = [](AppModel&) -> QCoro::Task<> { co_return; };
        taskBeats(*model).serviceStart = [](AppModel&) -> QCoro::Task<> { co_return; };
    }
    ~Computer() { shell::stopTasks(*model); }

    void connect() {
        auth = google::makeGoogleAuth(*model);
        auth->paced = false;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh"),
                                           Timestamp::fromUnixSeconds(double(kStartUnix) + 86400)});
        GoogleAccount account;
        account.auth = auth;
        account.email = kMe;
        account.aliasesReadAt = coreState(*model).exactNow;
        sourcesState(*model).setGoogleAccounts({account});
        coreState(*model).mutatePrefs([](Preferences& p) { p.googleAccounts = {kMe}; });
        google::setDemoMode(*model, false);
        shell::startTasks(*model);
    }
    // Runs until `done` holds, letting at most `seconds` of fake time go by
    // half a second at a time; whether it held.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (double gone = 0; gone < seconds; gone += 0.5) {
            if (test::spinUntil(done, 40))
                return true;
            world.clock.advance(0.5);
        }
        return test::spinUntil(done, 3000);
    }
};

test::FakeMail ask(const QString& id, const QString& subject, qint64 at) {
    return test::FakeMail{id, QStringLiteral("t-") + id, QStringLiteral("Ana Lima <ana@acme.example>"), kMe,
                          subject, subject + QStringLiteral(" — can you look?"), at, {QStringLiteral("INBOX")}, {},
                          QStringLiteral("text/plain")};
}

TEST(YourListOnASecondComputer, TheFirstComputerPushesItsListAndAFreshSecondAdoptsIt) {
    OneGraph graph;
    QString firstDevice;
    {
        Computer first(graph);
        ASSERT_TRUE(std::any_of(coreState(*first.model).loops().begin(),
                                coreState(*first.model).loops().end(),
                                [](const Loop& l) { return l.isDemo; }));
        first.mailbox.add(ask(QStringLiteral("m1"), QStringLiteral("Deck for Friday"), kStartUnix - 3600));
        first.mailbox.add(ask(QStringLiteral("m2"), QStringLiteral("Budget review"), kStartUnix - 7200));
        first.mailbox.add(ask(QStringLiteral("m3"), QStringLiteral("Offsite plans"), kStartUnix - 9000));
        first.connect();
        ASSERT_TRUE(first.runUntil([&] { return graph.cards().size() >= 3; }, 70));
        firstDevice = service::graphDevice(*first.model);
        // The list as the first computer holds it, samples gone, is what went.
        std::set<QString> held;
        for (const Loop& l : coreState(*first.model).loops()) {
            EXPECT_FALSE(l.isDemo) << l.id.toStdString();
            held.insert(l.id);
        }
        for (const QJsonObject& fact : graph.cards()) {
            EXPECT_TRUE(held.contains(fact.value("id").toString())) << fact.value("id").toString().toStdString();
            EXPECT_FALSE(fact.value("body").toObject().value("isDemo").toBool());
            EXPECT_EQ(fact.value("device").toString(), firstDevice);
        }
    }
    const std::vector<QJsonObject> served = graph.cards();
    const auto open = std::count_if(served.begin(), served.end(), [](const QJsonObject& f) {
        return f.value("body").toObject().value("status") == "open";
    });
    ASSERT_EQ(open, 3);

    Computer second(graph);
    second.connect();
    const auto welcomed = [&] {
        const auto& toast = coreState(*second.model).toast();
        return toast && toast->text.startsWith(u"Welcome back");
    };
    ASSERT_TRUE(second.runUntil(welcomed, 70));
    EXPECT_EQ(coreState(*second.model).toast()->text,
              "Welcome back. Your list came over from your Brenvix account, with 3 open cards.");
    std::set<QString> adopted;
    for (const Loop& l : coreState(*second.model).loops())
        adopted.insert(l.id);
    for (const QJsonObject& fact : served)
        EXPECT_TRUE(adopted.contains(fact.value("id").toString())) << fact.value("id").toString().toStdString();
}

} // namespace
} // namespace brx::your_list_on_a_second_computer_test
