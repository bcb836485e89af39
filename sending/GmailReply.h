#pragma once

// The reply to a mail card: the message this computer builds for it (who it
// is from and goes to, its subject, threading headers and body), and sending
// it, from this computer under the service's claim or by the service itself.

#include "model/records/GoogleAccount.h"
#include "google/MIME.h"
#include "model/Loop.h"
#include "triage/ReplyRecipients.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <optional>
#include <variant>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// A reply built to go from this computer: the raw value Gmail's send takes,
// with what went into it.
struct GmailReplyMail {
    QString from;
    SendRecipients recipients;
    QString subject;
    QString rfcMessageId;
    QString body;
    QString raw;
};

// A reply (not a follow-up) that would reach nobody but the user.
struct ReplyOnlyToUser {
    friend bool operator==(const ReplyOnlyToUser&, const ReplyOnlyToUser&) = default;
};
using GmailReplyRefusal = std::variant<ReplyOnlyToUser, MIME::UnsafeHeader>;

// The sentence that says why the reply was refused before it was written.
QString refusalText(const GmailReplyRefusal& refusal);

// `address` when it is one of the account's send-as aliases (any case),
// else none.
std::optional<QString> sendAsAddress(const QString& address, const GoogleAccount& account);

// The subject of a reply: "Re: " and the thread's subject, unless that
// already begins with "re:" in any case.
QString replySubject(const QString& subject);

// `draft` with the account's signature for the address `from` after it,
// when the user adds signatures.
QString signedBody(const AppModel& model, const GoogleAccount& account, const QString& from, const QString& draft);

// The reply of the mail card with `draft` as its text, from `account` (which
// has an address): from the card's `writeAs` alias (else the account), to
// the sender and the people carried along, an introduction's sender on Bcc,
// in the card's thread, with the account's signature when the user adds one.
std::expected<GmailReplyMail, GmailReplyRefusal> gmailReplyMail(const AppModel& model, const Loop& card,
                                                                 const GoogleAccount& account, const QString& draft);

// Builds the reply of a mail card whose undo window has ended, claims it at
// the service, sends it through the card's Gmail account and confirms it in
// Sent; the card closes with its sent line, or is marked unsure or failed.
QCoro::Task<> sendGmailReply(AppModel& model, Loop card);
// Asks the service to send the card's draft (it sends for the card's mailbox
// alone); when the service answers that this computer sends, the reply goes
// as sendGmailReply.
QCoro::Task<> sendGmailReplyThroughService(AppModel& model, Loop card);

} // namespace brx::sending
