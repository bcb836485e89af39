#pragma once

// The Gmail REST client of one connected mailbox: every call the app makes to
// Gmail's API, under the account's authorisation. The client holds no state
// of its own; make one for an account whenever it is needed.
//
// Ids from outside (message and thread ids, page tokens aside) go into a URL
// only as one path segment of Gmail's id characters; anything else is refused
// before a request leaves. Every call fails with a `RequestError`: Gmail's
// own refusals are API errors of the service "Google", a refused id or a
// go-ahead test that said no is an error of the request itself.

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/records/EmailMessage.h"
#include "model/records/GmailSendAs.h"

#include <QString>
#include <QStringView>
#include <QUrl>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>
#include <vector>

namespace brx {

class GoogleAuth;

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
    // One verified send-as identity (model/records/GmailSendAs.h).
    using SendAs = GmailSendAs;
    // A send whose outcome could not be confirmed: it may have gone.
    struct SendUnconfirmed {
        static QString description() { return QStringLiteral("Gmail didn't confirm this went · Check Sent"); }
        friend bool operator==(const SendUnconfirmed&, const SendUnconfirmed&) = default;
    };
    // One page of a search: its refs and the token of the next page.
    struct MessagePage {
        std::vector<MessageRef> refs;
        std::optional<QString> nextPageToken;
    };
    // The refs a paged search kept, and whether the search was read to its end
    // with no more refs than asked for.
    struct CollectedRefs {
        std::vector<MessageRef> refs;
        bool complete = false;
    };
    // The threads that changed since a history id, and the history id they
    // reach to.
    struct HistoryChanges {
        TextSet threadIds;
        QString historyId;
    };

    template <class T> using Result = std::expected<T, RequestError>;
    template <class T> using Call = QCoro::Task<Result<T>>;
    // The go-ahead test asked just before a request goes out: false sends
    // nothing and fails the call as out of time.
    using Proceed = std::function<bool()>;
    // A confirmed send fails with the send's own error or as unconfirmed.
    using SendError = std::variant<RequestError, SendUnconfirmed>;

    // `base`: the Gmail API base of the signed-in user ("…/gmail/v1/users/me").
    // Requests go out through the authorisation's own client, paced and
    // only to its configured Google bases (google/GoogleAPI.h).
    GmailClient(std::shared_ptr<GoogleAuth> auth, QUrl base);

    // Reading. A message or thread in full, or with the headers the sent-mail
    // and thread checks need (no body); drafts are left out of threads.
    Call<EmailMessage> message(const QString& id) const;
    Call<EmailMessage> sentHeaders(const QString& id) const;
    // A message with only the headers named (no body, no parts).
    Call<EmailMessage> messageHeaders(const QString& id, const TextList& headerNames) const;
    Call<std::vector<EmailMessage>> thread(const QString& id) const;
    Call<std::vector<EmailMessage>> threadHeaders(const QString& id) const;
    // What threadHeaders gives, made from the thread read in full.
    static std::vector<EmailMessage> threadHeadersOf(std::vector<EmailMessage> thread);

    // The messages a Gmail search finds: one page of at most `maxResults`.
    Call<std::vector<MessageRef>> listMessages(const QString& query, qint64 maxResults) const;
    Call<MessagePage> listMessagesPage(const QString& query, qint64 maxResults,
                                       std::optional<QString> pageToken) const;
    // Reads pages of a search (100 to 500 refs a page) keeping the refs whose
    // id `skip` does not refuse, until `limit` are kept, the search ends or
    // `scanLimit` refs were looked at; gives at most `limit` refs. `skip` is
    // called between page reads and must not wait.
    Call<CollectedRefs> collectMessageRefs(const QString& query, qint64 limit, qint64 scanLimit,
                                           std::function<bool(const QString&)> skip) const;
    // Up to `limit` texts of the user's own recent mail (to `address` when
    // given), for its wording: mail to oneself and texts under 20 characters
    // are left out.
    Call<TextList> sentSamples(std::optional<QString> address, qint64 limit) const;

    // The threads changed since `startHistoryId`, over every page; none when
    // Gmail no longer knows that id (404) or gave no history id.
    Call<std::optional<HistoryChanges>> history(const QString& startHistoryId) const;
    // The mailbox's current history id, if the profile gives one.
    Call<std::optional<QString>> latestHistoryId() const;
    // The signed-in mailbox's address, as Gmail's profile gives it; a blank
    // one fails as a bad answer.
    Call<QString> profileAddress() const;
    // The send-as identities whose verification is accepted or not asked.
    Call<std::vector<SendAs>> sendAsList() const;

    // Sends `raw` (the message as Gmail's send takes it: base64url of the
    // RFC 5322 text), in the thread `threadId` when one is given.
    Call<Sent> send(QString raw, std::optional<QString> threadId, Proceed proceed = {}) const;
    // Sends and, after a failure that may have let the message go, looks once
    // in Sent for `messageID` (the Message-ID written into the message): a hit
    // is the sent message's id, no hit (or a failed look) is SendUnconfirmed.
    QCoro::Task<std::expected<QString, SendError>> sendConfirmed(QString raw, std::optional<QString> threadId,
                                                                 QString messageID, Proceed proceed = {}) const;
    // The Gmail id of the sent message with this Message-ID; none when Sent
    // has none.
    Call<std::optional<QString>> sentMessageID(const QString& rfcMessageID) const;

    const QUrl& base() const { return base_; }

private:
    std::shared_ptr<GoogleAuth> auth_;
    QUrl base_;
};
BRX_RECORD(GmailClient::Sent)
BRX_RECORD(GmailClient::MessageRef)

// True for a Gmail id (message, thread, draft or label): 1 to 256 of the
// characters A-Z, a-z, 0-9, "_" and "-". Only such an id goes into a URL.
bool isGmailId(QStringView id);

// A send-as signature (HTML) as plain text: links as their text, or as the
// text followed by the address in angle brackets when they differ.
QString signaturePlainText(QStringView html);

// Search terms made from outside text. A Gmail search would read operators,
// groups and quotes in it, so only these forms go into a query:
// - an address: a plain address (one "@", no specials, spaces or braces);
// - a Message-ID: one "@", optional angle brackets at the ends, and no
//   spaces, quotes, parentheses, braces or other brackets;
// - a quoted term: the words in double quotes, with quotes and backslashes
//   taken out.
std::optional<QString> gmailAddressTerm(QStringView address);
std::optional<QString> gmailMessageIDTerm(QStringView messageID);
QString gmailQuotedTerm(QStringView words);

} // namespace brx
