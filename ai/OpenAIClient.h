#pragma once

// OpenAI's Responses API, either straight under the user's own key or
// through the system's own service (its AI relay) under the session token.
// Toward the relay each request also names its feature and its purpose
// ("draft" or "extra"), by which the service counts the daily allowance.

#include "ai/TextModel.h"

#include <QJsonObject>
#include <QUrl>

namespace brx {

struct OpenAIClient final : TextModel {
    // The user's OpenAI key, or the service session token for the relay.
    QString apiKey;
    QString model;
    // The reasoning effort.
    QString effort;
    QUrl endpoint;
    // The name failures are reported under: "OpenAI", or "Brenvix" for the
    // relay (which also turns on the feature and purpose members).
    QString service;

    OpenAIClient() = default;
    OpenAIClient(QString apiKey, QString model, QString effort, QUrl endpoint, QString service)
        : apiKey(std::move(apiKey)), model(std::move(model)), effort(std::move(effort)),
          endpoint(std::move(endpoint)), service(std::move(service)) {}

    QCoro::Task<std::expected<QString, RequestError>> generate(HttpClient& http, QString instructions, QString input,
                                                              AIFeature feature) const override;

    // The request body of one call.
    QJsonObject body(const QString& instructions, const QString& input, AIFeature feature) const;
    // Posts `body` to the endpoint (120 seconds at most) and reads the answer.
    QCoro::Task<std::expected<QString, RequestError>> post(HttpClient& http, QJsonObject body) const;
    // The text of a Responses API answer: the "output_text" parts of its
    // messages joined and trimmed; a refusal or nothing is a failure.
    static std::expected<QString, RequestError> outputText(const QByteArray& answer);

    friend bool operator==(const OpenAIClient& a, const OpenAIClient& b) {
        return a.apiKey == b.apiKey && a.model == b.model && a.effort == b.effort && a.endpoint == b.endpoint &&
               a.service == b.service;
    }
};

} // namespace brx
