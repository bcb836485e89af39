#pragma once

#include "foundation/Codec.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Card actions (sending/CardActions.cpp).
void stopWaitingLike(AppModel& model, const QString& pattern, const TextList& ids);
void showFewerFrom(AppModel& model, const QString& person, const QString& name);

} // namespace brx::sending
