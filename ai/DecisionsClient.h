#pragma once

// Structured judgements by a hosted model: several questions about one text
// in one request (a probability for a statement, a place on a scale of
// levels, or one of named choices). It talks either to OpenAI's decisions
// endpoint under the user's own key or to the system's own service under
// the session token; the request is the same for both.

#include "foundation/APIError.h"
#include "foundation/Codec.h"

#include <QUrl>
#include <expected>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

class HttpClient;

struct DecisionsClient {
    struct Choice {
#define BRX_DECISIONS_CHOICE_FIELDS(F) F(QString, value) F(QString, description)
        BRX_FIELDS(BRX_DECISIONS_CHOICE_FIELDS)
    };
    // Levels run from the lowest to the highest.
    struct Level {
#define BRX_DECISIONS_LEVEL_FIELDS(F) F(QString, label) F(QString, description)
        BRX_FIELDS(BRX_DECISIONS_LEVEL_FIELDS)
    };
    // `type` "predicate", "score" or "choice"; `name` is the caller's key,
    // given back in the answer.
    struct Question {
#define BRX_DECISIONS_QUESTION_FIELDS(F)                                                                     \
    F(QString, type)                                                                                         \
    F(QString, name)                                                                                         \
    F(QString, instructions)                                                                                 \
    F(std::optional<std::vector<DecisionsClient::Choice>>, choices)                                          \
    F(std::optional<std::vector<DecisionsClient::Level>>, levels)
        BRX_FIELDS(BRX_DECISIONS_QUESTION_FIELDS)
    };
    struct Request {
#define BRX_DECISIONS_REQUEST_FIELDS(F)                                                                      \
    F(QString, model) F(QString, input) F(std::vector<DecisionsClient::Question>, questions)
        BRX_FIELDS(BRX_DECISIONS_REQUEST_FIELDS)
    };
    // An answer of type "refusal" means the model declined that question.
    struct Answer {
#define BRX_DECISIONS_ANSWER_FIELDS(F)                                                                       \
    F(QString, type)                                                                                         \
    F(QString, name)                                                                                         \
    F(std::optional<double>, probability)                                                                    \
    F(std::optional<QString>, choice)                                                                        \
    F(std::optional<double>, score)                                                                          \
    F(std::optional<double>, confidence)
        BRX_FIELDS(BRX_DECISIONS_ANSWER_FIELDS)
    };
    struct Response {
#define BRX_DECISIONS_RESPONSE_FIELDS(F) F(std::vector<DecisionsClient::Answer>, answers)
        BRX_FIELDS(BRX_DECISIONS_RESPONSE_FIELDS)
    };
    // The answers by question name (the first answer of a name wins) and the
    // names of the questions the model declined.
    struct Outcome {
        TextMap<Answer> answers;
        std::set<QString> refused;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    QString apiKey;
    QString model;
    QUrl endpoint;
    QString service;

    // One request, no retries; a time-out of 30 seconds.
    QCoro::Task<std::expected<Outcome, RequestError>> ask(HttpClient& http, QString input,
                                                          std::vector<Question> questions) const;

    // Splits the answers into the outcome.
    static Outcome outcomeOf(const std::vector<Answer>& answers);
};
BRX_RECORD(DecisionsClient::Choice)
BRX_RECORD(DecisionsClient::Level)
BRX_RECORD(DecisionsClient::Question)
BRX_RECORD(DecisionsClient::Request)
BRX_RECORD(DecisionsClient::Answer)
BRX_RECORD(DecisionsClient::Response)

} // namespace brx
