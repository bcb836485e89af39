#pragma once

// Closing a card and letting go of a send (list/AppModelCloseLoop.cpp).

#include "model/records/Interaction.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// Marks a loop done and releases everything that hangs on it.
void closeLoop(AppModel& model, const QString& id, const QString& text, bool undoable, bool toast,
               std::optional<Interaction::Outcome> outcome = std::nullopt, bool byJudgment = false,
               bool quiet = false, std::optional<QString> toastText = std::nullopt);
// Puts a loop back to open after its send was cancelled or failed.
void releaseLoopState(AppModel& model, const QString& id);

} // namespace brx::list
