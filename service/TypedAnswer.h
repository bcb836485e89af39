#pragma once

// A JSON answer of the service read as a record: a failed call as it came,
// an answer that is not a whole record as an unexpected response that names
// the record ("Brenvix's <what>: <the decoder's complaint>").

#include "service/BrenvixServer.h"

namespace brx::service {

template <class T>
BrenvixServer::Result<T> typedAnswer(BrenvixServer::Result<JSONValue> answer, const char* what) {
    if (!answer)
        return std::unexpected(std::move(answer.error()));
    std::expected<T, DecodeError> value = decodeJson<T>(answer->toJson());
    if (!value)
        return std::unexpected(RequestError(APIError::of(
            APIError::Kind::badResponse,
            QStringLiteral("Brenvix's ") + QLatin1String(what) + QStringLiteral(": ") + value.error().message())));
    return std::move(*value);
}

} // namespace brx::service
