#include "triage/AsksSettled.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: asking the AI whether the ask is settled.
QCoro::Task<void> triage::checkAsksSettledByMail(AppModel&, EmailMessage) { co_return; }
QCoro::Task<void> triage::checkAsksSettledInSlack(AppModel&, SlackMessageEvent, QString, QString, Judgment) {
    co_return;
}
bool triage::mayBeSettledByMail(const Loop&, const EmailMessage&) { return false; }
QString triage::settleQuestionInput(const Loop&, const QString&, const QString&) { return {}; }

} // namespace brx
