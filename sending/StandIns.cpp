// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then. None of them sends
// anything: the card goes back to open with its draft and the user is told
// it didn't go, so no send ends silently and none is taken for sent.

#include "model/AppModel.h"

#include "model/Problems.h"
#include "sending/PerformSend.h"
#include "sending/SendFailure.h"

namespace brx {

namespace {

QCoro::Task<> notSentYet(AppModel& model, const Loop& card, const QString& what) {
    model.releaseLoopState(card.id);
    if (model.hasLoop(card.id))
        model.recordProblem(
            sending::didntSendMessage(card.counterpart,
                                      what + QStringLiteral(" can't be sent from this version yet.")),
            ErrorSource{ErrorSource::Kind::sending, QString()});
    co_return;
}

} // namespace

// Still missing: hand-offs.
QCoro::Task<> sending::sendHandOff(AppModel& model, Loop card) {
    co_await notSentYet(model, card, QStringLiteral("A hand-off"));
}

} // namespace brx
