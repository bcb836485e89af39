#pragma once

// The Gmail REST client of one mailbox: the calls the app makes to Gmail's
// API, under a Google account's authorisation. Every call fails with a
// `RequestError`: Gmail's own refusals are API errors of the service "Gmail".

#include "foundation/APIError.h"
#include "foundation/Codec.h"

#include <QString>
#include <QUrl>
#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class GoogleAuth;
class HttpClient;

// Still missing: reading messages, threads and history, the send-as list, and
// the pacing of requests within the account's quota.
class GmailClient {
public:
    // The answer to a send: the new message's id and, when Gmail gives it,
    // its thread.
    struct Sent {
#define BRX_GMAILCLIENT_SENT_FIELDS(F) F(QString, id) F(std::optional<QString>, threadId)
        BRX_FIELDS(BRX_GMAILCLIENT_SENT_FIELDS)
    };
    // One message of a search's answer.
    struct MessageRef {
#define BRX_GMAILCLIENT_MESSAGEREF_FIELDS(F) F(QString, id) F(QString, threadId)
        BRX_FIELDS(BRX_GMAILCLIENT_MESSAGEREF_FIELDS)
    };
    // A send whose outcome could not be confirmed: it may have gone.
    struct SendUnconfirmed {
        friend bool operator==(const SendUnconfirmed&, const SendUnconfirmed&) = default;
    };

    // `base`: the Gmail API base of the signed-in user ("…/gmail/v1/users/me").
    GmailClient(HttpClient& http, QUrl base);

    // The service name in API errors.
    static QString serviceName();

    // Sends `raw` (the message as Gmail's send takes it: base64url of the
    // RFC 5322 text), in the thread `threadId` when one is given. An account
    // with no access token fails at once (not connected), sending nothing.
    QCoro::Task<std::expected<Sent, RequestError>> sendRaw(const GoogleAuth& auth, QString raw,
                                                           std::optional<QString> threadId) const;

    // The messages a Gmail search finds, at most `max`, in Gmail's order
    // (one page; none when the answer lists none).
    QCoro::Task<std::expected<std::vector<MessageRef>, RequestError>> listMessages(const GoogleAuth& auth,
                                                                                   QString query,
                                                                                   qint64 max) const;

    // The signed-in mailbox's address, as Gmail's profile gives it.
    QCoro::Task<std::expected<QString, RequestError>> profileEmail(const GoogleAuth& auth) const;

private:
    HttpClient* http_;
    QUrl base_;
};
BRX_RECORD(GmailClient::Sent)
BRX_RECORD(GmailClient::MessageRef)

} // namespace brx
