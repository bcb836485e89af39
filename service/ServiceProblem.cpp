/*
 * Turns a failed request into one sentence by narrowing it down: an error that is no HTTP answer
 * drops out first, then the fixed statuses are matched, then the JSON body is read.
 */
#include "service/ServiceProblem.h"

#include "foundation/JSONValue.h"

namespace brx {

QString service::serviceUnreachableText() { return QStringLiteral("Couldn't reach Brenvix. Try again in a moment."); }

QString service::signInToServiceFirstText() {
    return QStringLiteral("Sign in to your Brenvix account first, in Settings \u2192 Accounts.");
}

QString service::signInToServiceAgainText() {
    return QStringLiteral("Sign in to your Brenvix account again, in Settings \u2192 Accounts.");
}

QString service::serviceProblemText(const RequestError& error) {
    // Null when the error holds another alternative, so the null test has to come before `kind` is
    // read.
    const APIError* refusal = std::get_if<APIError>(&error);
    if (!refusal || refusal->kind != APIError::Kind::http)
        return serviceUnreachableText();
    // The fixed sentences win over whatever the answer says.
    switch (refusal->status) {
    case 401:
        return signInToServiceAgainText();
    case 403:
        return QStringLiteral("Not switched on for this account yet.");
    case 503:
        return QStringLiteral("Not set up on the server yet.");
    default:
        break;
    }
    const std::expected<JSONValue, DecodeError> body = JSONValue::parse(refusal->body.toUtf8());
    if (!body)
        return serviceUnreachableText();
    // A 500 with {"message": "Busy"} gives "Busy"; a 503 with the same body never gets here.
    const JSONValue* message = body->find(QStringLiteral("message"));
    if (const std::optional<QString> text = message ? message->asString() : std::nullopt)
        return *text;
    return serviceUnreachableText();
}

} // namespace brx
