/*
 * Turns a failed request into a short fixed word for usage events; an error that is not an
 * APIError counts as "network", and an HTTP failure keeps its status, so 503 gives "http_503".
 */
#include "data/UsageEvent.h"

namespace brx {

QString UsageEvent::errorReason(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    if (!api)
        return QStringLiteral("network");
    switch (api->kind) {
    case APIError::Kind::http:
        return QStringLiteral("http_") + QString::number(api->status);
    case APIError::Kind::missingKey:
        return QStringLiteral("no_key");
    case APIError::Kind::refused:
        return QStringLiteral("refused");
    case APIError::Kind::notConnected:
        return QStringLiteral("not_connected");
    case APIError::Kind::timedOut:
        return QStringLiteral("timed_out");
    case APIError::Kind::signInDeclined:
        return QStringLiteral("declined");
    case APIError::Kind::badResponse:
        return QStringLiteral("bad_response");
    }
    // Catches a kind that has no case of its own above.
    return QStringLiteral("other");
}

} // namespace brx
