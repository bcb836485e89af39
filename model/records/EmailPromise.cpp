/*
 * Tells apart promise cards that still await an e-mail from those whose e-mail is being written,
 * and applies changes to them. `writingSince` is the switch: isEmailPromise needs it unset and
 * isWritingPromise needs it set, so no card passes both, and moveDue clears it.
 */
#include "model/records/EmailPromise.h"

#include "foundation/Text.h"
#include "model/Loop.h"

namespace brx {

bool isEmailPromise(const Loop& item) {
    if (item.kind != LoopKind::promise || item.promiseForMe())
        return false;
    if (!item.counterpartEmail || item.counterpartEmail->isEmpty())
        return false;
    if (item.promise && item.promise->writingSince)
        return false;
    // A fix counts as coming from Slack when the card carries `slack`; a fix without it can still
    // be kept by e-mail.
    const bool fixFromSlack = item.promise && item.promise->fixes && item.slack;
    return !fixFromSlack;
}

bool isWritingPromise(const Loop& item) {
    return item.kind == LoopKind::promise && item.status == LoopStatus::open && item.promise &&
           item.promise->writingSince && item.counterpartEmail;
}

QString followUpSubject(const Loop& item) {
    const PromiseRef* promise = item.promise ? &*item.promise : nullptr;
    if (promise && promise->fixes && promise->subject && !promise->subject->isEmpty()) {
        const QString& subject = *promise->subject;
        // The subject's own spelling is kept: "RE: Login" stays as it is, while "Login" becomes
        // "Re: Login".
        return lowercased(subject).startsWith(QLatin1String("re:")) ? subject : QStringLiteral("Re: ") + subject;
    }
    if (hasIdPrefix(item.id, LoopIdPrefix::candidate))
        return QStringLiteral("Following up");
    if (promise && promise->meeting && !promise->meeting->isEmpty())
        return *promise->meeting;
    return item.title;
}

void setIntroAsk(Loop& item, const IntroAsk& ask) {
    if (item.promise)
        item.promise->introTo = ask;
}

void applyIntroDraft(Loop& item, const QString& draft, std::optional<bool> declined, const IntroAsk& ask) {
    item.draft = draft;
    // An unset `declined` overwrites an earlier answer too.
    if (ask.answeredAt && item.promise && item.promise->introTo)
        item.promise->introTo->declined = declined;
}

void moveDue(Loop& item, const QString& movedFrom, const QString& due, Timestamp dueDate) {
    if (!item.promise)
        return;
    item.promise->movedFrom = movedFrom;
    item.promise->due = due;
    item.promise->dueDate = dueDate;
    item.promise->writingSince.reset();
}

} // namespace brx
