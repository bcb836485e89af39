// Sending the mail of an email promise or an introduction.

#include "sending/PromiseMail.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/Interaction.h"

#include "ai/WritingMemoryActions.h"
#include "connectors/RecipeConnectors.h"
#include "data/ActivityLog.h"
#include "model/records/FirstName.h"
#include "model/ModelLoopChanges.h"
#include "model/ProblemTexts.h"
#include "sending/GmailReply.h"
#include "sending/PerformSend.h"
#include "sending/SendFailure.h"
#include "sending/SendOutcome.h"
#include "sending/SentCheck.h"
#include "sending/ServerSend.h"
#include "sending/UnsureSend.h"
#include "state/Preferences.h"
#include "triage/IntrosOwed.h"
#include "google/PromiseAccount.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// Equal to the source used in sending/PerformSend.cpp, so that `markSendingHealthy` clears the
// problems recorded here.
ErrorSource promiseSendProblem() { return ErrorSource{ErrorSource::Kind::sending, QString()}; }

// The line a sent promise mail closes its card with.
QString promiseClosingLine(sending::PromiseMailKind kind, const QString& counterpart, const QString& introduced) {
    switch (kind) {
    case sending::PromiseMailKind::declined:
        return QStringLiteral("Told ") + counterpart + QStringLiteral(" it won't work out");
    case sending::PromiseMailKind::introduction:
        return QStringLiteral("Introduced ") + counterpart + QStringLiteral(" and ") + introduced;
    case sending::PromiseMailKind::promise:
    // Listed so that each kind is handled by name; `sendPromiseMail` returns for an ask before it
    // needs a closing line.
    case sending::PromiseMailKind::introAsk:
        break;
    }
    return QStringLiteral("Emailed ") + counterpart;
}

// The ask went: the card stays open, waiting for the introduced person's
// answer in `thread`.
void markIntroAsked(AppModel& model, const QString& id, const std::optional<QString>& thread) {
    const Timestamp now = coreState(model).exactNow;
    changeLoop(model, id, [&](Loop& l) { triage::markIntroAsked(l, now, thread); });
}

} // namespace

// Checks what the mail needs, builds it, then sends it through `sendCheckingSent`. After success
// the ways part: an ask releases the card and leaves it open for the answer, the other kinds close
// it.
QCoro::Task<> sending::sendPromiseMail(AppModel& model, Loop card) {
    const ModelPointer self(&model);
    const PromiseMailKind kind = promiseMailKind(card);
    const bool ask = kind == PromiseMailKind::introAsk;
    const std::optional<IntroAsk> intro = card.promise ? card.promise->introTo : std::nullopt;
    const std::optional<GoogleAccount> account = triage::googleAccountForPromise(model, card);
    // The dereferences further down rely on this test. The requester's address is required for an
    // ask as well, although that mail goes to the introduced person.
    if (!card.promise || !account || !account->email || !card.counterpartEmail || !card.hasDraft()) {
        releaseLoopState(model, card.id);
        recordProblem(
            model,
            didntSendMessage(card.counterpart, QStringLiteral("Connect a Google account to send this "
                                                              "email.")),
            promiseSendProblem());
        co_return;
    }
    const QString from = *account->email;
    const QString draft = *card.draft;
    // The signed text is what goes out; `draft` keeps the user's own words for the writing memory
    // at the end.
    const QString body = signedBody(model, *account, from, draft);
    const QString counterpartFirst = firstName(card.counterpart, *card.counterpartEmail);
    const QString introducedFirst = intro ? firstName(intro->name, intro->email) : QString();
    // Who a failure names: the introduced person for an ask.
    const QString failedName = ask ? (intro->name.isEmpty() ? intro->email : intro->name) : card.counterpart;
    // Every known failure ends here: the writing mark is cleared and the card released before the
    // problem is recorded. It uses `model`, so after a wait it may be called only once `self` has
    // been checked.
    const auto notSent = [&](const std::optional<QString>& detail) {
        list::clearWritingStarted(model, card.id);
        releaseLoopState(model, card.id);
        if (hasLoop(model, card.id))
            recordProblem(model, didntSendMessage(failedName, detail), promiseSendProblem());
    };

    // Set before the mail is built and cleared on a known failure or success. An ask gets no mark
    // because its card stays open for another mail.
    if (!ask)
        list::markWritingStarted(model, card.id);
    const MIME::Checked<PromiseMail> mail = promiseMail(card, from, body);
    if (!mail) {
        notSent(mail.error().description());
        co_return;
    }
    // The key combines the sort of mail with its recipients, which keeps one card's mails apart. A
    // refusal and an introduction are both "promise", but the first lists one address and the
    // second two.
    const QString what = unsureSendKey(ask ? QStringLiteral("introAsk") : QStringLiteral("promise"),
                                       QStringList(mail->to.begin(), mail->to.end()));
    // An ask follows its own conversation with the introduced person, not the thread in which the
    // promise was made.
    const std::optional<QString> thread = ask ? intro->askThread : card.promise->threadId;
    const auto sent = co_await sendCheckingSent(model, card, mail->raw, thread, mail->rfcMessageId, *account, what);
    if (!self)
        co_return;
    if (!sent) {
        const SendCheckError& error = sent.error();
        // Another send of this mail is still running and will settle the card, so nothing is
        // released or reported here.
        if (std::holds_alternative<SendUnderWay>(error))
            co_return;
        // With a send under way ruled out above and the unsure errors here, a RequestError is what
        // remains; `std::get` would throw on another kind.
        if (!isUnsureSendError(error)) {
            notSent(describeGoogleError(std::get<RequestError>(error)));
            co_return;
        }
        // It may have gone (Gmail took it and its answer couldn't be read,
        // say): the mark of the mail being written stays.
        sendFailureMessage(model, card.id, ask ? introducedFirst : counterpartFirst, error);
        co_return;
    }

    syncState(model).sentByBrenvix.insert(sent->id);
    if (ask) {
        releaseLoopState(model, card.id);
        // Gmail's answer names the thread the ask landed in; without it, the thread passed to the
        // send is kept.
        markIntroAsked(model, card.id, sent->threadId ? sent->threadId : thread);
        scheduleSave(model);
        coreState(model).setToast(Toast::plain(QStringLiteral("Asked ") + introducedFirst +
                                                   QStringLiteral(". The card comes back when ") +
                                                   introducedFirst + QStringLiteral(" answers."),
                                               coreState(model).exactNow));
        (void)data::recordActivity(model, Activity::Kind::sent, card);
        markSendingHealthy(model);
        co_return;
    }
    // Kept, the mark would keep a card that comes back from being an email
    // promise again.
    list::clearWritingStarted(model, card.id);
    closeLoop(model, card.id, promiseClosingLine(kind, counterpartFirst, introducedFirst), false, true,
              Interaction::Outcome::answered);
    // A sample has no real item at the connector to check off.
    if (card.connector && !card.isDemo) {
        connectors::checkOffConnectorItem(model, card.id);
    }
    // Changes only this local copy, so that the memory and the activity entry get the text without
    // the signature added for sending.
    card.draft = draft;
    (void)ai::rememberDraftEdit(model, card);
    (void)data::recordActivity(model, Activity::Kind::sent, card);
    markSendingHealthy(model);
}

} // namespace brx
