// Decision requests.

#include "ai/Decisions.h"

#include "ai/AIPause.h"
#include "data/DataSharing.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Interaction.h"
#include "service/HostedAI.h"

#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcDecisions, "brenvix.ai")

const QString kDecisionsModel = QStringLiteral("gpt-6-luna");

} // namespace

std::optional<DecisionsClient> ai::decisionsClient(const AppModel& model) {
    if (!data::dataSharingAgreed(model))
        return std::nullopt;
    // A stored OpenAI key settles the choice: if its endpoint can't be formed the result is none,
    // and the hosted session is not tried.
    if (const std::optional<QString> own = secret(model, Keychain::openaiApiKey)) {
        const std::optional<QUrl> endpoint =
            appendingPathSegments(envOf(model).endpoints.openAI, {"v1", "decisions"});
        if (!endpoint)
            return std::nullopt;
        return DecisionsClient{*own, kDecisionsModel, *endpoint, QStringLiteral("Decisions API")};
    }
    const std::optional<QString> token = service::hostedAISessionToken(model);
    if (!token)
        return std::nullopt;
    const std::optional<QUrl> endpoint =
        appendingPathSegments(QUrl(sourcesState(model).brenvixServer.base.text), {"api", "ai", "decisions"});
    if (!endpoint)
        return std::nullopt;
    // Only the credential, endpoint and service name differ from the client above; the model name
    // is the same.
    return DecisionsClient{*token, kDecisionsModel, *endpoint, QStringLiteral("Brenvix")};
}

// The text and questions are taken by value because a caller's references could end while the
// coroutine waits. The client is a local for the same reason, and lives until the answer is in.
QCoro::Task<std::optional<DecisionsClient::Outcome>>
ai::askDecisions(AppModel& model, QString input, std::vector<DecisionsClient::Question> questions) {
    if (ai::modelPaused(model))
        co_return std::nullopt;
    const std::optional<DecisionsClient> client = ai::decisionsClient(model);
    if (!client)
        co_return std::nullopt;
    // The model may be destroyed during the request. After the co_await, only this pointer may be
    // used to reach it, never `model`, and only once it has been checked.
    ModelPointer self(&model);
    HttpClient* http = envOf(model).http;
    auto result = co_await client->ask(*http, std::move(input), std::move(questions));
    if (!self)
        co_return std::nullopt;
    if (result) {
        // Recorded for each decoded reply, even one in which every question was refused. Failures
        // leave the earlier time in place.
        syncState(*self).modelAnsweredAt = coreState(*self).exactNow;
        co_return std::optional<DecisionsClient::Outcome>(std::move(*result));
    }
    qCInfo(lcDecisions).noquote() << "decision request failed:" << describeForLog(result.error());
    // An outage goes to serviceUnavailable, and once a pause runs the check at the top stops
    // further calls. Other failures are only logged, so the next call asks again.
    if (ai::isServiceOutage(result.error()))
        ai::serviceUnavailable(*self, result.error());
    co_return std::nullopt;
}

} // namespace brx
