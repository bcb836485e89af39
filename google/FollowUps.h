#pragma once

// Follow-ups on sent mail and the text tests behind them: whether a text
// expects an answer, whether mail looks bulk or an address automated, whether
// a name belongs to an organisation, the follow-up card's line and bump draft,
// and which cards repeat one wording across many people. Pure functions.

#include "model/records/DeadlinePhrases.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/EmailMessage.h"
#include "model/records/FollowUpAsked.h"
#include "model/NameKinds.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace brx {

struct Loop;

namespace FollowUps {

// The user's last message in a thread that deserves a follow-up: `message`;
// the people the follow-up goes to (To, then Cc, without the user and
// automated addresses) in `recipients`; the thread's later messages that are
// neither automatic replies nor bounces in `repliesSince`; the lowercased
// addresses of the Cc recipients in `copied`; the people the user had put in
// Bcc in `blindCopied`.
struct Candidate {
    EmailMessage message;
    std::vector<EmailAddress> recipients;
    std::vector<EmailMessage> repliesSince;
    TextList copied;
    std::vector<EmailAddress> blindCopied;
    friend bool operator==(const Candidate&, const Candidate&) = default;
};

// The follow-up candidate of a thread (messages in order) of the account
// `accountAddress`, judged at `now`: the user's last message must be 2 days
// old and due, at most 12 days past due, ask something, and go to 1 to 3
// people; `skipOpenings` are subject openings never followed up. None
// otherwise.
std::optional<Candidate> findCandidate(const std::vector<EmailMessage>& thread, const QString& accountAddress,
                                       const TextSet& ownAddresses, Timestamp now, const QStringList& skipOpenings);
// When a follow-up on the user's last message falls due because of a
// deadline the user named in their closing run of messages (or in the
// subject of a thread only the user wrote in): 9:00 the morning after it.
// None without such a deadline.
std::optional<Timestamp> dueDate(const std::vector<EmailMessage>& thread, const QString& accountAddress,
                                 const TextSet& ownAddresses);

// The deadline the user named in the closing run of their own messages,
// walked newest first from the thread's last message (from the user's last
// message when `fromLastOwn`), read from bodies (snippets when a body is
// empty); a message of someone else or the message `stopAt` ends the walk
// with none. When the walk passed the whole thread, the first message's
// subject is read unless it opens as a reply or forward.
std::optional<Deadline> closingRunDeadline(const std::vector<EmailMessage>& thread, const QString& accountAddress,
                                           const TextSet& ownAddresses, bool fromLastOwn,
                                           const std::optional<QString>& stopAt);

// The short "bump" draft to one recipient, signed with the user's first name.
QString bumpDraft(const QString& recipientName, const QString& recipientAddress, const QString& userFirstName);

// True when the text expects an answer: no no-reply phrase, and after the
// courtesy closers are removed a question mark or an asking phrase is left.
bool expectsReply(QStringView text);
// List or bulk headers, an auto-submitted value other than "no", or an
// unsubscribe footer phrase in the text.
bool looksBulk(const EmailMessage& message);
// An automated address and an organisation's name (model/NameKinds.h).
using brx::isAutomatedAddress;
using brx::looksLikeOrganization;
// The trimmed, lowercased text starts with one of the openings (lowercased).
bool startsWithAny(QStringView text, const QStringList& openings);
// Fewer than 6 words with a letter or digit, or a question mark.
bool shortOrAsks(QStringView text);
// The opening of at least 3 words the text shares with one of `others` (the
// shortest such), or none.
std::optional<QString> sharedOpening(QStringView text, const QStringList& others);
// The order, ticket and reference codes in a text ("AB12CD34").
QStringList codeTokens(QStringView text);

struct Wording {
    QString text;
    bool personal = false;
    friend bool operator==(const Wording&, const Wording&) = default;
};
// A card title without its codes, a leading salutation and the person's first
// name; personal when either of the last two was removed.
Wording normalisedWording(QStringView title, const QString& firstName);
// The ids of cards that repeat one wording or code across many people (mass
// mailings).
TextSet sameWordingIDs(const std::vector<Loop>& cards);

} // namespace FollowUps
} // namespace brx
