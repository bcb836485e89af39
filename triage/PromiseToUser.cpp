#include "triage/PromiseToUser.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: asking the AI whether the sender promises the user
// something; until then no direct message raises a promise card.
QCoro::Task<void> triage::notePromiseToUser(AppModel&, SlackMessageEvent, QString, std::optional<QString>) {
    co_return;
}

} // namespace brx
