// Decision requests.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"

#include <QLoggingCategory>
#include <QPointer>

namespace brx {

namespace {

// Puts a set of questions about an input text to a decisions endpoint and hands back the outcome,
// or none. Each request picks its client anew, from the user's own key or else the hosted session,
// so a changed secret or consent counts from the next call. Failures are logged, and those that
// mean the service cannot be used now are also passed on to the model.
Q_LOGGING_CATEGORY(lcDecisions, "brenvix.ai")

const QString kDecisionsModel = QStringLiteral("gpt-6-luna");

} // namespace

std::optional<DecisionsClient> AppModel::decisionsClient() const {
    if (!dataSharingAgreed())
        return std::nullopt;
    // The user's own key wins over the hosted session. If its endpoint cannot be built the result
    // is none, with no fall back to the session.
    if (const std::optional<QString> own = secret(Keychain::openaiApiKey)) {
        const std::optional<QUrl> endpoint = appendingPathSegments(env().endpoints.openAI, {"v1", "decisions"});
        if (!endpoint)
            return std::nullopt;
        return DecisionsClient{*own, kDecisionsModel, *endpoint, QStringLiteral("Decisions API")};
    }
    const std::optional<QString> token = hostedAISessionToken();
    if (!token)
        return std::nullopt;
    const std::optional<QUrl> endpoint =
        appendingPathSegments(QUrl(sources().brenvixServer.base.text), {"api", "ai", "decisions"});
    if (!endpoint)
        return std::nullopt;
    // isServiceUnavailable compares an API error's service with this same name, so the two must
    // change together.
    return DecisionsClient{*token, kDecisionsModel, *endpoint, QStringLiteral("Brenvix")};
}

QCoro::Task<std::optional<DecisionsClient::Outcome>>
AppModel::askDecisions(QString input, std::vector<DecisionsClient::Question> questions) {
    if (modelPaused())
        co_return std::nullopt;
    const std::optional<DecisionsClient> client = decisionsClient();
    if (!client)
        co_return std::nullopt;
    // The model may be destroyed while the request is awaited, so self is checked before any
    // member is touched again.
    QPointer<AppModel> self(this);
    HttpClient* http = env().http;
    auto result = co_await client->ask(*http, std::move(input), std::move(questions));
    if (!self)
        co_return std::nullopt;
    if (result) {
        self->sync().modelAnsweredAt = self->core().exactNow;
        co_return std::optional<DecisionsClient::Outcome>(std::move(*result));
    }
    qCInfo(lcDecisions).noquote() << "decision request failed:" << describe(result.error());
    if (isServiceUnavailable(result.error()))
        self->serviceUnavailable(result.error());
    co_return std::nullopt;
}

bool AppModel::isServiceUnavailable(const RequestError& error) {
    // An API error is settled here and never reaches the std::get below: from Brenvix, 401, 429 or
    // 503 counts, 404 does not.
    if (const auto* api = std::get_if<APIError>(&error))
        return api->kind == APIError::Kind::http && api->service == u"Brenvix" &&
               (api->status == 401 || api->status == 429 || api->status >= 500);
    // A failure of the network: nothing of the request came back.
    return std::get<HttpError>(error).kind != HttpError::Kind::refused &&
           std::get<HttpError>(error).kind != HttpError::Kind::cancelled;
}

} // namespace brx
