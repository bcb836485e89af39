// The mails of promises and introductions.

#include "sending/PromiseMail.h"

#include "foundation/Text.h"
#include "model/records/EmailPromise.h"
#include "model/records/FirstName.h"
#include "sending/GmailReply.h"

namespace brx {

namespace {

// The introduced person's first name, read from their name, else their
// address.
QString introducedFirstName(const IntroAsk& intro) { return firstName(intro.name, intro.email); }

} // namespace

// The tests run from the least settled state on. With no introduction it is the promise's own
// mail; with `answeredAt` unset it is the ask, whatever `declined` holds.
sending::PromiseMailKind sending::promiseMailKind(const Loop& card) {
    const std::optional<IntroAsk>& intro = card.promise ? card.promise->introTo : std::nullopt;
    if (!intro)
        return PromiseMailKind::promise;
    if (!intro->answeredAt)
        return PromiseMailKind::introAsk;
    // Only an explicit true is a refusal; an answer with `declined` unset or false leads to the
    // introduction.
    if (intro->declined == true)
        return PromiseMailKind::declined;
    return PromiseMailKind::introduction;
}

TextList sending::promiseMailRecipients(const std::optional<IntroAsk>& intro, bool ask, bool declined,
                                        const QString& counterpartEmail) {
    // This test comes first because the lines below dereference `intro`, and so that a refusal
    // never reaches the introduced person.
    if (!intro || declined)
        return {counterpartEmail};
    if (ask)
        return {intro->email};
    return {counterpartEmail, intro->email};
}

QString sending::promiseMailSubject(const std::optional<IntroAsk>& intro, bool ask, const Loop& card, bool declined,
                                    const QString& counterpartFirstName) {
    if (intro && ask)
        return QStringLiteral("Intro to ") + card.counterpart + u'?';
    if (intro && declined) {
        const std::optional<QString> meeting = card.promise ? card.promise->meeting : std::nullopt;
        return meeting && !meeting->isEmpty() ? *meeting : card.title;
    }
    if (intro)
        return QStringLiteral("Intro: ") + counterpartFirstName + QStringLiteral(" \u2194 ") +
               introducedFirstName(*intro);
    const std::optional<QString> subject = card.promise ? card.promise->subject : std::nullopt;
    // Used for a new mail when the promise has a subject but can't be answered in its thread, for
    // instance because it goes from another account: "Budget" becomes "Re: Budget".
    if (subject && !subject->isEmpty())
        return QStringLiteral("Re: ") + *subject;
    return followUpSubject(card);
}

MIME::Checked<sending::PromiseMail> sending::promiseMail(const Loop& card, const QString& from, const QString& body) {
    // The caller must make sure the card has a promise; `sendPromiseMail` checks this before it
    // builds the mail.
    const PromiseRef& promise = *card.promise;
    const std::optional<IntroAsk>& intro = promise.introTo;
    PromiseMail mail;
    mail.kind = promiseMailKind(card);
    const bool ask = mail.kind == PromiseMailKind::introAsk;
    const bool declined = mail.kind == PromiseMailKind::declined;
    mail.to = promiseMailRecipients(intro, ask, declined, card.counterpartEmail.value_or(QString()));
    mail.rfcMessageId = MIME::messageID(from);
    // The thread belongs to the promise's own account, so a mail from another address starts anew.
    // An ask, a refusal or an introduction does too, as each has `introTo` set.
    mail.inThread = !intro && promise.subject && !promise.subject->isEmpty() && promise.account == from;
    MIME::Checked<QString> raw;
    if (mail.inThread) {
        mail.subject = replySubject(*promise.subject);
        raw = MIME::replyMessage(from, mail.to, {}, {}, mail.subject, promise.inReplyTo, promise.references,
                                 mail.rfcMessageId, body);
    } else {
        mail.subject = promiseMailSubject(intro, ask, card, declined, firstName(card.counterpart, card.counterpartEmail.value_or(QString())));
        raw = MIME::newMessage(from, mail.to, mail.subject, mail.rfcMessageId, body);
    }
    // Covers both builders: on an error the half-filled `mail` is dropped and the caller gets only
    // the reason.
    if (!raw)
        return std::unexpected(raw.error());
    mail.raw = std::move(*raw);
    return mail;
}

} // namespace brx
