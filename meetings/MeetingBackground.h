#pragma once

// What a reply or a promise follow-up is drafted with beside its own mail:
// the meeting notes with its person and what the user's connectors know.

#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// Background for drafting `card`: the notes about its person (without
// citations), then what the user's connectors know (for cards that came
// from none), a blank line between them; none when neither has anything.
QCoro::Task<std::optional<QString>> draftBackground(AppModel& model, Loop card);

} // namespace brx::meetings
