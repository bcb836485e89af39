#include "triage/WaitEnded.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: asking the AI whether the answers answer the user. Until it
// exists every wait reads as unsure: no card is raised or closed on a guess,
// and the thread is read again later.
QCoro::Task<triage::WaitCheck> triage::checkWaitEnded(AppModel&, Loop, std::vector<EmailMessage>, GmailClient) {
    co_return WaitCheck::unsure();
}

} // namespace brx
