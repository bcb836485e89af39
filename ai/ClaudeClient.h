#pragma once

// Anthropic's Messages API under the user's own key. There is no relay: the
// requests always go straight to Anthropic.

#include "ai/TextModel.h"
#include "foundation/Codec.h"

#include <QJsonObject>
#include <QUrl>
#include <vector>

namespace brx {

struct ClaudeClient final : TextModel {
    struct Block {
#define BRX_CLAUDE_BLOCK_FIELDS(F) F(QString, type) F(std::optional<QString>, text)
        BRX_FIELDS(BRX_CLAUDE_BLOCK_FIELDS)
    };
    // The members of an answer that are read, by their JSON names.
    struct Response {
#define BRX_CLAUDE_RESPONSE_FIELDS(F)                                                                        \
    F(std::optional<QString>, model)                                                                         \
    F(std::vector<ClaudeClient::Block>, content)                                                             \
    F(std::optional<QString>, stop_reason)
        BRX_FIELDS(BRX_CLAUDE_RESPONSE_FIELDS)
    };

    // The user's Anthropic key.
    QString apiKey;
    QString model;
    // The Messages API endpoint (".../v1/messages").
    QUrl endpoint;

    ClaudeClient() = default;
    ClaudeClient(QString apiKey, QString model, QUrl endpoint)
        : apiKey(std::move(apiKey)), model(std::move(model)), endpoint(std::move(endpoint)) {}

    // One call with effort "low" and at most 16000 tokens; the feature is
    // not sent.
    QCoro::Task<std::expected<QString, RequestError>> generate(HttpClient& http, QString instructions, QString input,
                                                              AIFeature feature) const override;
    // One Messages API call (120 seconds at most).
    QCoro::Task<std::expected<QString, RequestError>> send(HttpClient& http, QString system, QString input,
                                                          QString effort, int maxTokens) const;

    // The models for which the API is asked for its server-side fallback.
    static bool hasFallback(const QString& model);
    // The request body of one call.
    QJsonObject body(const QString& system, const QString& input, const QString& effort, int maxTokens) const;
    // The text of an answer: the "text" blocks joined and trimmed; a refusal
    // (even with text) or nothing is a failure.
    std::expected<QString, RequestError> answerText(const QByteArray& answer) const;

    friend bool operator==(const ClaudeClient& a, const ClaudeClient& b) {
        return a.apiKey == b.apiKey && a.model == b.model && a.endpoint == b.endpoint;
    }
};
BRX_RECORD(ClaudeClient::Block)
BRX_RECORD(ClaudeClient::Response)

} // namespace brx
