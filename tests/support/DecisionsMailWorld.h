#pragma once

// A served model for the checks that read one Gmail account and ask the
// decisions model: the account on a fake mailbox, the consent given, demo
// mode off, the clock at `now`; the decisions model answers with
// `answers()` (or fails with `status`); every Gmail search is recorded as its
// decoded query, " #" and its result limit, and finds the ids `found` gives.

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "google/GmailClient.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <vector>

namespace brx::test {

// An open promise card under `id`, titled `title`, made (received, and its
// promise's `meetingEnd`) at `made`.
inline Loop promiseMadeAt(const QString& id, const QString& title, Timestamp made) {
    Loop card = loop(id, Loop::Kind::promise, Loop::Source::granola);
    card.title = title;
    card.receivedAt = made;
    PromiseRef ref;
    ref.meetingEnd = made;
    card.promise = ref;
    return card;
}

struct DecisionsMailWorld : ServedModel {
    FakeMailbox mailbox;
    GoogleAccount account;
    // Not 200: the decisions request fails with this status.
    int status = 200;
    // The answers of a good decisions request.
    std::function<QJsonArray()> answers = [] { return QJsonArray(); };
    // Runs while the decisions model is answering.
    std::function<void()> whileAnswering;
    // The ids a search finds, by its decoded query.
    std::function<QStringList(const QString&)> found = [](const QString&) { return QStringList(); };
    std::vector<QJsonObject> asked;
    std::vector<QString> queries;

    DecisionsMailWorld(const QString& owner, Timestamp now)
        : mailbox(server, owner), account(googleAccount(*model, owner, true)) {
        agree(true);
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        coreState(*model).exactNow = now;
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-test")},
                                         {QString(Keychain::slackUserToken), QStringLiteral("xoxp-test")}});
        sourcesState(*model).setGoogleAccounts({account});
        using Reply = FakeHttpServer::Reply;
        server.on("POST", QStringLiteral("/openai/v1/decisions"), [this](const FakeHttpServer::Request& r) {
            asked.push_back(r.json());
            if (whileAnswering)
                whileAnswering();
            if (status != 200)
                return Reply::json(status, "{}");
            return Reply::json(200, QJsonDocument(QJsonObject{{"answers", answers()}}).toJson());
        });
        server.on("GET", QStringLiteral("/gmail/v1/users/me/messages"), [this](const FakeHttpServer::Request& r) {
            const QString q = r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            queries.push_back(q + QStringLiteral(" #") + r.query.queryItemValue(QStringLiteral("maxResults")));
            QJsonArray refs;
            for (const QString& id : found(q))
                refs.append(QJsonObject{{"id", id}, {"threadId", QStringLiteral("t-") + id}});
            return Reply::json(200, QJsonDocument(QJsonObject{{"messages", refs}}).toJson());
        });
    }

    GmailClient gmail() const { return GmailClient(account.auth, envOf(*model).endpoints.gmail); }
    // The input of the `i`th decisions request.
    QString input(std::size_t i) const { return asked.at(i).value("input").toString(); }
    const Loop& card(const QString& id) const { return *findLoop(*model, id); }
    bool closed(const QString& id) const { return card(id).status == Loop::Status::done; }
};

} // namespace brx::test
