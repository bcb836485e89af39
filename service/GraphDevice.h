#pragma once

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// This computer's device id, kept under the user-defaults key "graphDevice":
// made once (a new random UUID, upper-case, with hyphens) and given ever
// after. Without user defaults the id lasts as long as the process.
QString graphDevice(const AppModel& model);

} // namespace brx::service
