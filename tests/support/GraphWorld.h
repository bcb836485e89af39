/*
 * Plays both ends of graph sync in one process. The fake service registers its routes on a given
 * HTTP server and keeps facts in a numbered list that pushes add to, reads page through and
 * account deletions thin out. The signed-in computer wraps a served model with a session,
 * preferences and an account, and drives the real push and pull against whatever routes its server
 * has. Time moves only when a test advances it.
 */
#pragma once

// The service's graph as a fake on 127.0.0.1, and a computer signed in to it
// with graph sync allowed.

#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "service/CrossMacSync.h"
#include "service/ServiceSession.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <vector>

namespace brx::test {

inline const QString kGraphEndpoint = QStringLiteral("/brenvix/api/graph");

// The service's graph: facts kept by kind and id, numbered as they come; a
// page gives what came after its cursor; deleting an account forgets every
// fact of that account. Each route can be replaced.
struct FakeGraphService {
    // The handlers capture this object, so it has to stay at its address and outlive the last
    // request the server answers.
    explicit FakeGraphService(FakeHttpServer& server) : server(server) {
        server.on("POST", kGraphEndpoint, [this](const FakeHttpServer::Request& r) {
            for (const QJsonValue& v : r.json().value("facts").toArray())
                keep(v.toObject());
            return FakeHttpServer::Reply::json(200, R"({"rejected":0})");
        });
        server.on("GET", kGraphEndpoint, [this](const FakeHttpServer::Request& r) {
            // A missing or unreadable cursor reads as 0, which gives every fact held.
            const qint64 since = r.query.queryItemValue(QStringLiteral("since")).toLongLong();
            QJsonArray page;
            for (const Held& h : held)
                if (h.seq > since)
                    page.append(h.fact);
            // The next cursor is the last number given out, even when that fact has since been
            // replaced or deleted, and it never falls below the caller's own: since=9 with seq=3
            // answers an empty page and next=9.
            QJsonObject answer{{"facts", page}, {"next", qint64(std::max<qint64>(since, seq))}, {"more", false}};
            return FakeHttpServer::Reply::json(200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
        });
        server.on("DELETE", kGraphEndpoint, [this](const FakeHttpServer::Request& r) {
            const QString account = r.query.queryItemValue(QStringLiteral("account"), QUrl::FullyDecoded);
            // The numbering is left alone, so facts kept after a deletion still come after the
            // cursors already handed out.
            std::erase_if(held, [&](const Held& h) { return h.fact.value("account").toString() == account; });
            return FakeHttpServer::Reply::json(200, "{}");
        });
    }
    // A fact pushed again loses its old place and gets a new number, so readers past the old one
    // see it again. After A, B, A the list holds B as 2 and A as 3, and a read since 2 gives A
    // alone.
    void keep(const QJsonObject& fact) {
        std::erase_if(held, [&](const Held& h) {
            return h.fact.value("kind") == fact.value("kind") && h.fact.value("id") == fact.value("id");
        });
        held.push_back({fact, ++seq});
    }
    // Counts from the server's request log, so it still works when a test replaces the route.
    int count(const char* method) const {
        int n = 0;
        for (const auto& r : server.requests())
            if (r.path == kGraphEndpoint && r.method == method)
                ++n;
        return n;
    }
    // The facts of every push, in order.
    std::vector<QJsonObject> pushed() const {
        std::vector<QJsonObject> out;
        for (const auto& r : server.requests())
            if (r.path == kGraphEndpoint && r.method == "POST")
                for (const QJsonValue& v : r.json().value("facts").toArray())
                    out.push_back(v.toObject());
        return out;
    }

    struct Held {
        QJsonObject fact;
        qint64 seq;
    };
    FakeHttpServer& server;
    std::vector<Held> held;
    qint64 seq = 0;
};

inline Loop syncCard(const char* id, LoopStatus status = LoopStatus::open) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.source = LoopSource::gmail;
    l.status = status;
    l.title = QStringLiteral("Lunch on Friday?");
    // Each card points at its own mail ("a" gives "msg-a") in the account that SignedInComputer
    // has connected.
    GmailRef ref;
    ref.account = QStringLiteral("me@x.com");
    ref.messageId = QStringLiteral("msg-") + l.id;
    l.gmail = ref;
    return l;
}

// A computer signed in to the service, graph sync allowed, with the Google
// account me@x.com.
// The secrets are kept in `store` when one is given (a restart keeps them).
struct SignedInComputer {
    // Declared before the served model, which may be given its address and must be destroyed
    // first.
    FakeSecretStore ownStore;
    ServedModel w;
    AppModel& model = *w.model;
    const Timestamp start = w.world.clock.now();
    explicit SignedInComputer(QString folder = {}, FakeSecretStore* store = nullptr, UserDefaults* defaults = nullptr)
        : w(store ? store : &ownStore, std::move(folder), defaults) {
        saveSecret(model, QStringLiteral("TOKEN"), Keychain::brenvixSession);
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.dataSharingAgreedAt = Timestamp{1};
            p.dataSharingVersion = 3;
        });
        sourcesState(model).setGoogleAccounts({googleAccount(QStringLiteral("me@x.com"))});
        setNow(model, start);
    }
    // The clock and the model's own idea of now are moved together so that they agree.
    void advance(double seconds) {
        w.world.clock.advance(seconds);
        setNow(model, w.world.clock.now());
    }
    void push() { finish(service::pushGraph(model)); }
    void pull() { finish(service::pullGraph(model)); }
    void shareTheList() {
        // The renewal's time is one day after `start`, not after the current time, however far the
        // test has advanced.
        service::saveBrenvixRenewal(model, BrenvixSession::Renewal{QStringLiteral("R"), start + 86400,
                                                                   QStringLiteral("acc"), {}});
        coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingVersion = 4; });
    }
};

} // namespace brx::test
