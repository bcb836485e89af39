#include "model/records/UsageEvent.h"

namespace brx {

QString UsageEvent::undoneAfter(double seconds) {
    if (seconds < 10)
        return QStringLiteral("under_10s");
    if (seconds < 60)
        return QStringLiteral("under_1m");
    if (seconds < 600)
        return QStringLiteral("under_10m");
    return QStringLiteral("10m_plus");
}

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
    return QStringLiteral("other");
}

} // namespace brx
