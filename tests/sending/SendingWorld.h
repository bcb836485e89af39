#pragma once

// A model on the fake clock whose Gmail, Slack and service are one fake
// server on 127.0.0.1, with one connected Google account "me@acme.com", for
// the tests of the channels a card is sent by.

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/MayHaveGone.h"

#include "sending/SendReports.h"
#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <QByteArray>
#include <QJsonObject>
#include <deque>
#include <functional>
#include <vector>

namespace brx::test {

struct SendingWorld {
    using Reply = FakeHttpServer::Reply;

    ServedModelWithSecrets w;
    AppModel& model = *w.model;
    // The answers to claims, one each, then 500s.
    std::deque<Reply> claims;

    // Saved in `folder` when given, so that a second world on it is the
    // program started again; its keyring as `keyringAtStart` sets it up.
    explicit SendingWorld(QString folder = {}, const std::function<void(FakeSecretStore&)>& keyringAtStart = {})
        : w(std::move(folder), keyringAtStart) {
        sourcesState(model).setGoogleAccounts({googleAccount(model, QStringLiteral("me@acme.com"), true)});
        connectedAddresses(model) = {QStringLiteral("me@acme.com")};
    }
    // A run delivering send reports goes on in the background after a send
    // has ended; it ends before this world goes, so that no exchange of it is
    // left to finish against the next test's world.
    ~SendingWorld() {
        EXPECT_TRUE(spinUntil([this] { return !syncState(model).deliveringSendReports; }))
            << "a delivery of send reports never ended";
    }

    // Shares the list with the service, signed in as "acc", so that sends
    // are claimed at `/brenvix/api/cards/<card>/claim` (which also takes the
    // send reports).
    void share(const QString& card) {
        storeServiceSession(w, QStringLiteral("acc"), true, QStringLiteral("TOKEN"));
        coreState(model).mutatePrefs([](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{1};
            p.demoMode = false;
            p.dataSharingVersion = 4;
        });
        w.server.on("POST", claimPath(card), [this](const FakeHttpServer::Request& r) {
            if (r.json().value("step").toString() != QLatin1String("claim"))
                return Reply::json(200, "{}");
            if (claims.empty())
                return Reply::json(500, "{}");
            Reply next = claims.front();
            claims.pop_front();
            return next;
        });
    }
    static QString claimPath(const QString& card) { return QStringLiteral("/brenvix/api/cards/") + card + "/claim"; }

    // The steps reported on the card's claim path after the claim itself.
    QStringList reportedSteps(const QString& card) const {
        QStringList steps;
        for (const FakeHttpServer::Request& r : w.server.requests())
            if (r.path == claimPath(card) && r.json().value("step").toString() != QLatin1String("claim"))
                steps << r.json().value("step").toString();
        return steps;
    }
    // The requests made to `path`.
    std::vector<FakeHttpServer::Request> requestsTo(const QString& path) const {
        std::vector<FakeHttpServer::Request> out;
        for (const FakeHttpServer::Request& r : w.server.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }
    // The MIME message of the `n`th mail sent through Gmail (from 0), as it
    // went.
    QByteArray sentMime(size_t n = 0) const {
        const std::vector<FakeHttpServer::Request> sent = requestsTo(kGmailSendPath);
        if (n >= sent.size())
            return {};
        return QByteArray::fromBase64(sent[n].json().value("raw").toString().toLatin1(),
                                      QByteArray::Base64UrlEncoding);
    }
    std::vector<MayHaveGone>& mayHaveGone() { return sending::loadedSendReports(model).mayHaveGone; }

    // Adds `card` in the state the tick leaves it in when its window ends.
    void addSending(Loop card) {
        card.status = Loop::Status::sending;
        card.sendStartedAt = coreState(model).exactNow;
        addLoop(model, std::move(card));
    }
    const Loop& card(const QString& id) const { return *findLoop(model, id); }
    QString problem() const { return listState(model).lastError().value_or(QString()); }
};

} // namespace brx::test
