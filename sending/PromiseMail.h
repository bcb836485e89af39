#pragma once

// The email that keeps a promise made to someone, and the mails of an
// introduction the user offered: first the ask to the person to be
// introduced (the card stays open for the answer), then the introduction
// itself, or the note to the requester that it won't work out.

#include "model/records/GoogleAccount.h"
#include "google/MIME.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Which mail of a promise goes: the promise's own (no introduction), the
// ask to the person to be introduced (not answered yet), the refusal to the
// requester (they declined), or the introduction of the two.
enum class PromiseMailKind { promise, introAsk, declined, introduction };
PromiseMailKind promiseMailKind(const Loop& card);

// Who the mail goes to: the requester's address (`counterpartEmail`), the
// introduced person's for an ask, both (requester first) for an
// introduction.
TextList promiseMailRecipients(const std::optional<IntroAsk>& intro, bool ask, bool declined,
                               const QString& counterpartEmail);
// The subject of a new mail: "Intro to <requester>?" for an ask; the
// promise's meeting (else the card's title) for a refusal; "Intro: <first
// name> ↔ <first name>" for an introduction; "Re: " and the promise's
// subject, else the promise's follow-up subject (model/records/EmailPromise.h),
// for a promise.
QString promiseMailSubject(const std::optional<IntroAsk>& intro, bool ask, const Loop& card, bool declined,
                           const QString& counterpartFirstName);

// A promise mail built to go from `from`.
struct PromiseMail {
    PromiseMailKind kind = PromiseMailKind::promise;
    TextList to;
    QString subject;
    QString rfcMessageId;
    QString raw;
    // A reply inside the promise's thread rather than a new mail.
    bool inThread = false;
};
// Builds the mail of an email promise with `body`: a reply in the promise's
// thread when it has no introduction, has a subject, and belongs to `from`;
// else a new mail.
MIME::Checked<PromiseMail> promiseMail(const Loop& card, const QString& from, const QString& body);

// Sends the mail of an email promise whose undo window has ended, from the
// Google account the promise belongs to.
QCoro::Task<> sendPromiseMail(AppModel& model, Loop card);

} // namespace brx::sending
