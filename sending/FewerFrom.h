#pragma once

// Taking a toast's offer to show fewer from a sender (sending/FewerFrom.cpp).

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Puts `person` (a person key, compared exactly) on the fewer-from list once,
// notes the lesson, takes them off the priority people and the brought-in
// senders, and saves the settings once. The toast shown, when there is one,
// then says so ("Not for me. Fewer from Arlo from now on.") without its
// offer, and its undo also takes these changes back.
void acceptFewerFrom(AppModel& model, const QString& person, const QString& name);

} // namespace brx::sending
