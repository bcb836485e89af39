#include "google/TheyDelivered.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: asking the AI whether the message delivers an awaited
// follow-up; until then no message closes one.
QCoro::Task<void> google::checkTheyDelivered(AppModel&, Person, QString, QString, Timestamp, QString) { co_return; }

} // namespace brx
