#pragma once

// One Gmail message as the readers of mail work on it: made from the message
// resource Gmail gives (MessageDecoding.h), never stored.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/EmailAddress.h"

#include <optional>
#include <vector>

namespace brx {

// A real attachment: its file name (trimmed), its type (lowercased) and the
// byte size Gmail reports, when it does.
struct EmailAttachment {
#define BRX_EMAILATTACHMENT_FIELDS(F) F(QString, name) F(QString, mimeType) F(std::optional<qint64>, size)
    BRX_FIELDS(BRX_EMAILATTACHMENT_FIELDS)
};
BRX_RECORD(EmailAttachment)

using EmailAddresses = std::vector<EmailAddress>;
using EmailAttachments = std::vector<EmailAttachment>;
using HeaderMap = TextMap<QString>;

// `from`: the first address of the From header (both texts empty when there
// is none); `date`: when Gmail received the message; `labelIds`: Gmail's
// labels; `to`, `cc`: the recipients in header order; `replyTo`: the first
// Reply-To address; `subject`: without invisible characters, "(no subject)"
// when the header is missing; `rfcMessageId`, `references`: the headers as
// written; `headers`: every header of the top part, by lowercased name, the
// last of a name winning; `body`: the plain text of what the sender wrote
// (quoted mail removed); `snippet`: Gmail's preview, entities decoded;
// `richBody`: the new content as light Markdown; `isCalendarInvite`: some
// part is calendar data; `attachments`: the real attachments in part order;
// `authenticationResults`: every Authentication-Results value in order.
struct EmailMessage {
#define BRX_EMAILMESSAGE_FIELDS(F)                                                                           \
    F(EmailAddress, from)                                                                                    \
    F(Timestamp, date)                                                                                       \
    F(QString, id)                                                                                           \
    F(QString, threadId)                                                                                     \
    F(TextList, labelIds)                                                                                    \
    F(EmailAddresses, to)                                                                                    \
    F(EmailAddresses, cc)                                                                                    \
    F(std::optional<EmailAddress>, replyTo)                                                                  \
    F(QString, subject)                                                                                      \
    F(std::optional<QString>, rfcMessageId)                                                                  \
    F(std::optional<QString>, references)                                                                    \
    F(HeaderMap, headers)                                                                                    \
    F(QString, body)                                                                                         \
    F(QString, snippet)                                                                                      \
    F(QString, richBody)                                                                                     \
    F(bool, isCalendarInvite)                                                                                \
    F(EmailAttachments, attachments)                                                                         \
    F(TextList, authenticationResults)
    BRX_FIELDS(BRX_EMAILMESSAGE_FIELDS)

    // The header of that lowercased name, if the top part has one.
    std::optional<QString> header(const QString& lowercasedName) const;

    // Someone else sent this as the user: the From address is one of
    // `ownAddresses` (any case) and a Sender header names an address that is
    // not.
    bool isSentOnBehalf(const TextSet& ownAddresses) const;
    // The sender's offset from UTC in seconds, read from the end of the Date
    // header ("-0800 (PST)" gives -28800); none when it has none or it is out
    // of range.
    std::optional<int> senderUTCOffset() const;
    // The lowercased addresses of the list the message came through: the
    // mailto: addresses of List-Post and the address a List-Id stands for.
    TextSet mailingListAddresses() const;

    // An automatic reply (out of office and the like): an Auto-Submitted
    // value other than "no", an auto-reply header, a Precedence of
    // auto_reply, bulk or junk, or a subject that opens like one.
    bool isAutoReply() const;
    // A delivery failure (a bounce): from the mailer daemon or postmaster, or
    // a failure subject; never a notice that delivery is only delayed.
    bool isDeliveryFailure() const;
};
BRX_RECORD(EmailMessage)

// The thread without its trailing automatic replies and delivery failures
// from others: the walk back from the end stops at a message whose sender is
// one of `ownAddresses` (lowercased) or that is neither.
std::vector<EmailMessage> droppingTrailingAutomatic(std::vector<EmailMessage> thread, const TextSet& ownAddresses);

} // namespace brx
