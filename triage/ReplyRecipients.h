#pragma once

// Who a reply to a mail entry goes to: the people a new entry carries along
// (reply-all), the To, Cc and Bcc a reply is sent to, and the user's choices
// of who is taken off.
//
// Addresses are compared in three ways, each where stated: lowercased and
// then exactly (all sets of addresses), without regard to case (a name
// against an address), and exactly as stored (Bcc entries against the send
// lists). Every list built here holds plain addresses only
// (isWellFormedAddress).

#include "foundation/Codec.h"
#include "model/EmailAddress.h"

#include <optional>
#include <set>
#include <vector>

namespace brx {

class AppModel;
struct EmailMessage;
struct GmailRef;
struct Loop;

struct ReplyRecipients {
    std::vector<EmailAddress> to, cc;
    // Lowercase addresses of the thread's mailing lists that the reply reaches.
    std::set<QString> lists;
};

// The To and Cc people the reply carries along (plain addresses only, the
// user's own addresses left out, and the ones the user took off unless
// `ignoringDropped`), and the mailing lists it reaches. The sender (the
// entry's reply-to) is never among them. All empty without `gmail`.
ReplyRecipients replyRecipients(const Loop& loop, bool ignoringDropped, const AppModel& model);

// The people a reply goes to besides the sender, as the send code, the
// recipient texts and the views all show them: replyRecipients with the
// people taken off left out; for an introduction (isIntroReply: the sender
// goes on Bcc instead of To) the Cc people move to To when To is empty.
ReplyRecipients replyPeople(const Loop& loop, const AppModel& model);

// The lowercased addresses of a reply-to value: its entries when it is a
// list of plain addresses, else the whole value trimmed as one entry (none
// when blank).
TextList replyToAddresses(QStringView replyTo);

// Whether the reply may go to all: a Gmail reply whose Reply-To lists more
// than one address, or one other than the counterpart's own.
bool offersReplyAll(const Loop& loop);

// Whom a new mail entry's reply carries along besides the sender, made once
// from the message when the entry is made: `to` and `cc` become the entry's
// `alsoTo` and `cc`, `lists` its `mailingLists`.
//
// `replyTo` is where the reply goes; `userAddresses` the user's own
// addresses (any case); `teamInbox` the shared inbox the message came
// through, which counts only when it is one of the user's addresses, at one
// of the user's company domains, or one of the thread's lists; `thread` the
// other messages of the thread. People are carried when the user is on the
// message's To or Cc and the message was written to people (not only sent
// through a list), or when they are the accepted team inbox; never the
// user, the reply-to addresses, no-reply or malformed addresses, and each
// address once (To before Cc), with its name and written form.
ReplyRecipients replyAllRecipients(const EmailMessage& message, QStringView replyTo, const TextList& userAddresses,
                                   const std::optional<QString>& teamInbox, const std::vector<EmailMessage>& thread);

// The addresses a mail goes out to, as stored.
struct SendRecipients {
    TextList to, cc, bcc;
    friend bool operator==(const SendRecipients&, const SendRecipients&) = default;
};

// To, Cc and Bcc of a mail to the reference's `replyTo` entries: entries
// listed in `copied` go on Cc unless that would leave To empty; `blindCopied`
// people go on Bcc unless they are already an entry. A reply-to that is a
// list of plain addresses loses the addresses of `leftOut` (any case) and
// repeated entries; one that is not is split at commas when
// `splitOnCommas` (repeated pieces dropped), else sent as it stands.
SendRecipients sendRecipients(const GmailRef& gmail, bool splitOnCommas, const TextList& leftOut);

// The entry offers the choice of whom its reply goes to: it is open, has no
// agent draft, and carries someone besides the sender (counting the people
// taken off).
bool offersReplyChoices(const Loop& loop, const AppModel& model);
// A mail reply whose reply-to leads somewhere other than the sender, or
// names more than one address.
bool replyToBeyondSender(const Loop& loop);
// A mail follow-up that goes to someone on Cc or Bcc.
bool followUpHasCopies(const Loop& loop);

} // namespace brx

namespace brx::sending {

// Takes everyone but the sender off the reply of entry `id` (`senderOnly`),
// or puts everyone back; an edit of the draft. Nothing unless the entry
// offers reply choices.
void setSenderOnly(AppModel& model, const QString& id, bool senderOnly);
// Puts `address` back on the reply of the open entry `id` when it
// `wasTakenOff`, else takes it off; an edit of the draft. Nothing when the
// entry is not open.
void flipRecipient(AppModel& model, const QString& address, const QString& id, bool wasTakenOff);

} // namespace brx::sending
