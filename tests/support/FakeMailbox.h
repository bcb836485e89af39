#pragma once

// A Gmail mailbox on the fake server: its messages and threads in the "full"
// format, the paged inbox search (newest first), the starred search, the
// profile and the send-as list, under "/gmail/v1/users/me". Messages can be
// made to fail (500) and threads to grow (a later reply). A search of sent
// mail ("in:sent …") finds the mail labelled SENT (to the address of a "to:"
// term when it has one; date terms are not applied), "is:snoozed" the mail
// labelled SNOOZED. Every other search finds nothing.

#include "tests/support/FakeHttpServer.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace brx::test {

struct FakeMail {
    QString id;
    QString threadId;
    QString from; // as the From header has it
    QString to;
    QString subject;
    QString body;
    qint64 unixSeconds = 0;
    QStringList labels{QStringLiteral("INBOX")};
    // Further headers, name and value.
    QList<QPair<QString, QString>> headers;
    // The body's type ("text/calendar" makes an invitation).
    QString mimeType = QStringLiteral("text/plain");
};

class FakeMailbox {
public:
    // `owner`: the mailbox's address (its profile and send-as list). The
    // account's primary calendar answers an empty events list.
    FakeMailbox(FakeHttpServer& server, QString owner);

    // Adds a message to its thread (threads keep date order); inbox mail
    // not from the owner is listed by the inbox search, sent mail by a
    // search "in:sent" (only the mail whose To holds the word after "to:"
    // and whose subject holds the word after "subject:", when given).
    void add(FakeMail mail);
    // Messages whose fetch answers 500.
    QSet<QString> failing;

    // The message resource as Gmail gives it.
    static QJsonObject resource(const FakeMail& mail);
    // How often the message was fetched.
    int fetches(const QString& id) const;

private:
    FakeHttpServer& server_;
    QString owner_;
    std::vector<FakeMail> mails_;
};

// The decisions API on the fake server: a mail whose prompt holds a
// question mark needs a reply (0.9, asked directly, urgent, quick), any
// other does not (0.1); a prompt holding `failWord` gets 400.
void serveDecisions(FakeHttpServer& server, const QString& path, QString failWord = QStringLiteral("POISON"));

} // namespace brx::test
