#include "triage/PromisesKeptInSlack.h"

namespace brx {

// Still missing: asking whether the message keeps one of the user's open
// promises ("keeps_promise") and settling those it keeps. Until then a
// promise stays open until the user closes it.
QCoro::Task<void> triage::checkPromisesKeptInSlack(AppModel&, SlackMessageEvent) { co_return; }

} // namespace brx
