#pragma once

// Introductions made to the user: telling such a mail from other mail, and
// what the reply to one does differently (the introducer moves to Bcc, the
// reply talks to the people introduced).

#include "foundation/Codec.h"
#include "model/EmailAddress.h"

#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace brx {

class AppModel;
struct EmailMessage;
struct Loop;

namespace triage {

// How the draft of a reply to an introduction names the people in it.
struct IntroductionContext {
    QString introducer;  // first name, else the introducer's address
    TextList introduced; // a first name each, or an address
    bool movesIntroducerToBcc = false;
    friend bool operator==(const IntroductionContext&, const IntroductionContext&) = default;
};

// Whether a new message is an introduction: not from the user, to somebody
// else and to no mailing list, neither a reply nor a forward, the first of
// its thread, with at least one new person on To or Cc (not a priority
// person, nobody the user already exchanged answers with, nobody at the
// user's own company domains), and worded like one (looksLikeIntroduction).
bool isIntroduction(const AppModel& model, const EmailMessage& message, const std::vector<EmailMessage>& thread,
                    const TextSet& ownAddresses, const QString& userFirstName, const std::vector<EmailAddress>& to,
                    const std::vector<EmailAddress>& cc, const std::set<QString>& mailingLists);

// Whether the subject and the first 600 characters of the text read like an
// introduction of the people called `names` (their first names).
bool looksLikeIntroduction(const QString& subject, const QString& text, const TextList& names,
                           const QString& userFirstName, const QString& senderName, const QString& senderAddress);

// The lower-cased text after the last "@" (the whole text without one);
// none when nothing is left.
std::optional<QString> addressDomain(const QString& address);
// The first label of a domain; none for a consumer-mail domain.
std::optional<QString> companyLabel(const std::optional<QString>& domain);

// The context of a reply to an introduction from its introducer and the
// reply's To and Cc lists (the people introduced are To, else Cc).
IntroductionContext introductionContext(const QString& introducerName, const QString& introducerAddress,
                                        const std::vector<EmailAddress>& to, const std::vector<EmailAddress>& cc,
                                        bool movesIntroducerToBcc);
// A card's introduction context; none when it answers no introduction
// (`bccSender` absent), has no counterpart address, or goes to nobody.
std::optional<IntroductionContext> introductionContext(const Loop& loop, const AppModel& model);

// Moves the introducer of an open introduction reply to Bcc (`on`) or back
// onto the reply; counts as an edit of the draft. Other cards are left alone.
void setIntroducerOnBcc(AppModel& model, const QString& id, bool on);

} // namespace triage

// True for a reply that puts the person who wrote on Bcc (`bccSender` true),
// answers a single reply-to address, and still goes to someone else on To
// or Cc (people the user took off are left out).
bool isIntroReply(const Loop& loop, const AppModel& model);

// For an introduction, the people it puts together (its To and Cc people, by
// first name where the name is a real one) as the locale's "and" list; none
// otherwise.
std::optional<QString> introducedNames(const Loop& loop, const AppModel& model);

} // namespace brx
