/*
 * Sends one request to the model service and reduces its JSON answer to plain text or an error.
 * Generating builds the body from the client's settings and the feature, posts it, and reads the
 * text out of the reply. Failures are checked in order: the transport, then an error the service
 * reports, then a reply without usable text. Callers therefore get either non-empty trimmed text
 * or a RequestError.
 */
#include "ai/OpenAIClient.h"

#include "foundation/HttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace brx {

namespace {

// Reasoning tokens count against this limit as well, so a reply can use it up before any text is
// written.
constexpr int kMostOutputTokens = 4000;

} // namespace

QJsonObject OpenAIClient::body(const QString& instructions, const QString& input, AIFeature feature) const {
    QJsonObject b{
        {QStringLiteral("model"), model},
        {QStringLiteral("instructions"), instructions},
        {QStringLiteral("input"), input},
        {QStringLiteral("reasoning"), QJsonObject{{QStringLiteral("effort"), effort}}},
        {QStringLiteral("max_output_tokens"), kMostOutputTokens},
        {QStringLiteral("store"), false},
    };
    // Runs after the common keys are in place, so what it sets for this feature and service lands
    // on top of them.
    addFeatureKeys(b, feature, service);
    return b;
}

QCoro::Task<std::expected<QString, RequestError>> OpenAIClient::generate(HttpClient& http, QString instructions,
                                                                        QString input, AIFeature feature) const {
    co_return co_await post(http, body(instructions, input, feature));
}

QCoro::Task<std::expected<QString, RequestError>> OpenAIClient::post(HttpClient& http, QJsonObject body) const {
    using Result = std::expected<QString, RequestError>;
    // The client may be gone once the request is under way: keep what the
    // answer needs.
    const QString serviceName = service;
    const QString credential = apiKey;
    HttpRequest request;
    request.method = "POST";
    request.url = endpoint;
    request.timeoutSeconds = kTimeoutSeconds;
    request.header("Content-Type", "application/json");
    request.header("Authorization", "Bearer " + credential.toUtf8());
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // After this wait only local copies are used. Reading a member below it would break if the
    // client had been destroyed meanwhile; outputText is static and needs none.
    const HttpResult answer = co_await http.send(std::move(request));
    if (!answer)
        co_return Result(std::unexpected(answer.error()));
    if (std::optional<APIError> failed = errorOfAnswer(serviceName, *answer, credential))
        co_return Result(std::unexpected(std::move(*failed)));
    co_return outputText(answer->body);
}

// Text wins over a refusal, and a refusal over the general empty error. Missing or mistyped fields
// read as empty values in Qt's JSON classes, so an unexpected shape ends in that last error.
std::expected<QString, RequestError> OpenAIClient::outputText(const QByteArray& answer) {
    using Result = std::expected<QString, RequestError>;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Result(std::unexpected(APIError::of(APIError::Kind::badResponse, parseError.errorString())));
    const QJsonObject root = doc.object();

    QString text;
    std::optional<QString> refusal;
    for (const QJsonValue& item : root.value(QStringLiteral("output")).toArray()) {
        const QJsonObject message = item.toObject();
        if (message.value(QStringLiteral("type")) != QStringLiteral("message"))
            continue; // reasoning items and the like
        for (const QJsonValue& p : message.value(QStringLiteral("content")).toArray()) {
            const QJsonObject part = p.toObject();
            const QJsonValue type = part.value(QStringLiteral("type"));
            if (type == QStringLiteral("output_text")) {
                // Parts are joined with nothing between them, across all message items.
                text += part.value(QStringLiteral("text")).toString();
            } else if (type == QStringLiteral("refusal")) {
                const QJsonValue said = part.value(QStringLiteral("refusal"));
                // Only whether a refusal was given matters below; its wording is not passed on.
                refusal = said.isString() ? std::optional<QString>(said.toString()) : std::nullopt;
            }
        }
    }

    // Trimmed before the test, so an answer of only white space counts as empty.
    text = text.trimmed();
    if (!text.isEmpty())
        return text;
    if (refusal) {
        // The error names the model the reply reports, or "OpenAI" if it reports none.
        const QJsonValue who = root.value(QStringLiteral("model"));
        return Result(std::unexpected(
            APIError::of(APIError::Kind::refused, who.isString() ? who.toString() : QStringLiteral("OpenAI"))));
    }
    // The most specific reason wins: the incomplete reason, then the status, then "none". A reply
    // that ran out of tokens before any text gives "empty draft (max_output_tokens)".
    QString reason = QStringLiteral("none");
    const QJsonValue incomplete = root.value(QStringLiteral("incomplete_details")).toObject().value(QStringLiteral("reason"));
    if (incomplete.isString())
        reason = incomplete.toString();
    else if (root.value(QStringLiteral("status")).isString())
        reason = root.value(QStringLiteral("status")).toString();
    return Result(std::unexpected(APIError::of(APIError::Kind::badResponse, QStringLiteral("empty draft (%1)").arg(reason))));
}

} // namespace brx
