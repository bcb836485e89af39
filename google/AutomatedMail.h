#pragma once

// Whether a message is plainly not from a person writing to the user: the
// user's own mail, Gmail's promotional and social categories, calendar
// invitations, automatic replies, no-reply senders, mailing lists, bulk mail
// and newsletters, each with its reason.

#include "model/records/EmailMessage.h"

#include <QStringList>

namespace brx {

struct AutomatedVerdict {
    bool keep = true;
    // One of "from you", "Gmail category", "calendar invitation",
    // "automated", "automated sender", "no-reply address", "mailing list",
    // "bulk mail", "unsubscribe footer"; empty when kept.
    QString reason;
    friend bool operator==(const AutomatedVerdict&, const AutomatedVerdict&) = default;
};

// The verdict on a message for a user with those own addresses and that
// first name. `keepListMail`: the sender's standing keeps list mail;
// `skipFooterTest`: the sender is one of the user's priority people.
AutomatedVerdict automatedVerdict(const EmailMessage& message, const TextSet& ownAddresses,
                                  const QString& userFirstName, bool keepListMail, bool skipFooterTest);

// Whether group or list mail speaks to the user by name (an at-mention, a
// sentence opening with the name and a comma, a greeting), so that it is not
// taken for list mail.
bool namesUserInGroupMail(const EmailMessage& message, const QString& userFirstName, const TextSet& ownAddresses);

// A reply or a forward: References or In-Reply-To, a reply prefix on the
// subject ("Re:", "Fwd:", "AW:" …), or a forwarded-message marker.
bool isReplyOrForward(const EmailMessage& message);

// The footer phrases of bulk mail, lowercased with plain apostrophes.
const QStringList& unsubscribePhrases();

// An unsubscribe or "you're receiving this" phrase in the last 600
// characters of a message that is no reply or forward.
bool hasUnsubscribeFooter(const EmailMessage& message);

} // namespace brx
