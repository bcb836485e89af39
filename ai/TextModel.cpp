#include "ai/TextModel.h"

namespace brx {

APIError answerError(const QString& service, const HttpResponse& response, const QString& credential) {
    QString body = QString::fromUtf8(response.body);
    // A key never reaches a problem or a log, even from a server that quotes it.
    if (!credential.isEmpty())
        body.replace(credential, QStringLiteral("…"));
    return APIError::http(service, response.status, body);
}

} // namespace brx
