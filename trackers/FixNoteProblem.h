#pragma once

#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// Why a note to one reporter has no way to go.
enum class FixNoteProblem { noGoogleAccount, noSlack, nowhere };
// "Connect a Google account to send this email", "Connect Slack to send
// this", "There's nowhere to send it".
QString describe(FixNoteProblem problem);

// Why the note back to the customers who reported a fix is not ready to send;
// none when ready or when the item is no such note
// (trackers/FixNoteProblem.cpp).
std::optional<QString> fixNoteProblem(const AppModel& model, const Loop& item,
                                      const std::optional<QString>& accountID);

} // namespace brx::trackers
