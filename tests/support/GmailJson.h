#pragma once

// Gmail's JSON for a plain-text message and a thread of them, as the fake
// server gives them to the Gmail client.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace brx::test {

// A message of thread "t1" with the From, To and Subject headers (and a Date
// header when given) and a plain-text body.
inline QJsonObject gmailMessageJson(const QString& id, const QString& from, const QString& to, const QString& body,
                                    const QString& date = {}) {
    QJsonArray headers{QJsonObject{{"name", "From"}, {"value", from}}, QJsonObject{{"name", "To"}, {"value", to}},
                       QJsonObject{{"name", "Subject"}, {"value", "Lunch"}}};
    if (!date.isEmpty())
        headers.append(QJsonObject{{"name", "Date"}, {"value", date}});
    const QString data =
        QString::fromLatin1(body.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    return QJsonObject{{"id", id},
                       {"threadId", "t1"},
                       {"labelIds", QJsonArray{"INBOX"}},
                       {"internalDate", "1718197200000"},
                       {"payload", QJsonObject{{"mimeType", "text/plain"},
                                               {"headers", headers},
                                               {"body", QJsonObject{{"data", data}}}}}};
}

// The body of a thread read answering with `messages`.
inline QByteArray gmailThreadJson(const QJsonArray& messages) {
    return QJsonDocument(QJsonObject{{"messages", messages}}).toJson(QJsonDocument::Compact);
}

} // namespace brx::test
