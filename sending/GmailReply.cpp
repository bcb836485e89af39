// The reply message of a mail card.

#include "sending/GmailReply.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include "triage/Intros.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Adds to what the list already holds and keeps the order; duplicates are not removed.
void appendAddresses(TextList& to, const std::vector<EmailAddress>& people) {
    for (const EmailAddress& person : people)
        to.push_back(person.email);
}

} // namespace

// Whatever is not an unsafe header gets the fixed sentence, so a new kind of refusal would need
// its own branch here.
QString sending::refusalText(const GmailReplyRefusal& refusal) {
    if (const MIME::UnsafeHeader* unsafe = std::get_if<MIME::UnsafeHeader>(&refusal))
        return unsafe->description();
    return QStringLiteral("A reply would only go to you, so nothing was sent.");
}

// Case is ignored for the match, but the address comes back spelled as it was given.
std::optional<QString> sending::sendAsAddress(const QString& address, const GoogleAccount& account) {
    const QString lower = lowercased(address);
    const bool alias = std::ranges::any_of(account.aliases, [&](const QString& a) { return lowercased(a) == lower; });
    return alias ? std::optional<QString>(address) : std::nullopt;
}

// Only a leading "re:" counts: "Fwd: Plan" becomes "Re: Fwd: Plan".
QString sending::replySubject(const QString& subject) {
    if (lowercased(subject).startsWith(QLatin1String("re:")))
        return subject;
    return QStringLiteral("Re: ") + subject;
}

// The signature is looked up by the lowercased address, so the map's keys have to be lower case.
// An address without a signature leaves the draft unchanged.
QString sending::signedBody(const AppModel& model, const GoogleAccount& account, const QString& from,
                            const QString& draft) {
    if (!coreState(model).prefs().addsSignature) return draft;
    const auto signature = account.signatures.find(lowercased(from));
    return signature == account.signatures.end() ? draft : bodyWithSignature(draft, signature->second);
}

std::expected<sending::GmailReplyMail, sending::GmailReplyRefusal>
sending::gmailReplyMail(const AppModel& model, const Loop& card, const GoogleAccount& account, const QString& draft) {
    // The card must have its mail reference: it is read without a check, and sendGmailReply tests
    // for it first.
    const GmailRef& gmail = *card.gmail;
    const QString accountAddress = account.email.value_or(QString());
    GmailReplyMail mail;
    mail.from = accountAddress;
    if (gmail.writeAs)
        mail.from = sendAsAddress(*gmail.writeAs, account).value_or(accountAddress);

    const bool reply = card.kind == Loop::Kind::reply;
    const bool followUp = card.kind == Loop::Kind::followUp;
    const bool intro = isIntroReply(card, model);
    // The people carried along (an introduction's Cc people on To when its
    // To is empty), and the sender's own entries with the blind copies.
    const ReplyRecipients people = replyPeople(card, model);
    // Stays empty for a follow-up. For a reply it lists every address the user writes from here:
    // the aliases, the chosen From and the account's own.
    TextList own;
    if (reply) {
        own = account.aliases;
        own.push_back(mail.from);
        own.push_back(accountAddress);
    }
    // Blind copies do not count as someone to reply to, and a follow-up is never refused here.
    const SendRecipients sender = sendRecipients(gmail, followUp, own);
    if (reply && sender.to.empty() && people.to.empty() && people.cc.empty())
        return std::unexpected(GmailReplyRefusal(ReplyOnlyToUser{}));

    // A reference, so the lists are filled directly in the mail that is returned.
    SendRecipients& out = mail.recipients;
    if (!intro)
        out.to = sender.to;
    appendAddresses(out.to, people.to);
    out.cc = sender.cc;
    appendAddresses(out.cc, people.cc);
    // With sender S and carried person P, an introduction goes to P with S on Bcc; another mail
    // goes to S and P and keeps the sender's own blind copies.
    out.bcc = intro ? sender.to : sender.bcc;

    mail.subject = replySubject(gmail.subject);
    mail.body = signedBody(model, account, mail.from, draft);
    // Kept in the mail as well as in the raw message, because the send later uses this id for its
    // claim and for the check in Sent.
    mail.rfcMessageId = MIME::messageID(mail.from);
    MIME::Checked<QString> raw = MIME::replyMessage(mail.from, out.to, out.cc, out.bcc, mail.subject,
                                                    gmail.rfcMessageId, gmail.references, mail.rfcMessageId,
                                                    mail.body);
    if (!raw)
        return std::unexpected(GmailReplyRefusal(raw.error()));
    mail.raw = std::move(*raw);
    return mail;
}

} // namespace brx
