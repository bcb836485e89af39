#pragma once

// The AI relay's answer holding one message with the text `text`, as the
// fake server gives it.

#include "tests/support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace brx::test {

inline FakeHttpServer::Reply relayAnswer(const QString& text) {
    const QJsonObject part{{"type", "output_text"}, {"text", text}};
    const QJsonObject message{{"type", "message"}, {"content", QJsonArray{part}}};
    return FakeHttpServer::Reply::json(
        200, QJsonDocument(QJsonObject{{"output", QJsonArray{message}}}).toJson(QJsonDocument::Compact));
}

} // namespace brx::test
