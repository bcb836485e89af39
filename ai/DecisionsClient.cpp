/*
 * Sends several questions about one text as a single JSON POST and sorts the reply into answers
 * and refusals. The record lines supply the JSON coding of the nested types; ask() then encodes,
 * sends, checks for a service error, decodes and passes the list to outcomeOf(). A step that fails
 * ends the call with one error, so no partial outcome is returned.
 */
#include "ai/DecisionsClient.h"

#include "foundation/CodecImpl.h"
#include "foundation/HttpClient.h"

namespace brx {

BRX_RECORD_IMPL(DecisionsClient::Choice, BRX_DECISIONS_CHOICE_FIELDS)
BRX_RECORD_IMPL(DecisionsClient::Level, BRX_DECISIONS_LEVEL_FIELDS)
BRX_RECORD_IMPL(DecisionsClient::Question, BRX_DECISIONS_QUESTION_FIELDS)
BRX_RECORD_IMPL(DecisionsClient::Request, BRX_DECISIONS_REQUEST_FIELDS)
BRX_RECORD_IMPL(DecisionsClient::Answer, BRX_DECISIONS_ANSWER_FIELDS)
BRX_RECORD_IMPL(DecisionsClient::Response, BRX_DECISIONS_RESPONSE_FIELDS)

DecisionsClient::Outcome DecisionsClient::outcomeOf(const std::vector<Answer>& answers) {
    Outcome outcome;
    for (const Answer& a : answers) {
        // For "a" at 0.9, "a" at 0.2 and a refusal of "b", the outcome holds "a" at 0.9 and "b" as
        // refused. A question the reply leaves out appears in neither, so callers must allow for
        // that.
        if (a.type == u"refusal")
            outcome.refused.insert(a.name);
        else
            outcome.answers.emplace(a.name, a); // the first of a name stays
    }
    return outcome;
}

QCoro::Task<std::expected<DecisionsClient::Outcome, RequestError>>
DecisionsClient::ask(HttpClient& http, QString input, std::vector<Question> questions) const {
    using Result = std::expected<Outcome, RequestError>;
    const std::expected<QByteArray, EncodeError> body =
        encodeJson(Request{model, std::move(input), std::move(questions)});
    if (!body)
        co_return Result(std::unexpected(APIError::of(APIError::Kind::badResponse, body.error().message)));

    HttpRequest request;
    request.method = "POST";
    request.url = endpoint;
    request.timeoutSeconds = 30;
    request.header("Authorization", "Bearer " + apiKey.toUtf8());
    request.header("Content-Type", "application/json");
    request.body = *body;
    // These copies live in the coroutine, so nothing after the co_await reads the client's fields.
    const QString serviceName = service;
    const QString key = apiKey;
    const HttpResult answer = co_await http.send(std::move(request));
    if (!answer)
        co_return Result(std::unexpected(answer.error()));
    // Checked before decoding, since an error reply need not have the shape of a Response.
    if (std::optional<APIError> failed = errorOfAnswer(serviceName, *answer, key))
        co_return Result(std::unexpected(*failed));
    const std::expected<Response, DecodeError> decoded = decodeJson<Response>(answer->body);
    if (!decoded)
        co_return Result(std::unexpected(APIError::of(APIError::Kind::badResponse, decoded.error().message())));
    co_return Result(outcomeOf(decoded->answers));
}

} // namespace brx
