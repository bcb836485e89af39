#pragma once

// Meeting times in a reply: the time the other person's message proposes,
// and a time range put into words for both sides.

#include "ai/Drafter.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The time `text` (sent at `sent`, in the writer's zone `theirZone` when
// known) proposes, with its words and whether the user's calendar is free
// then; none when it proposes none (triage/StandIns.cpp until the reading of
// proposed times is built).
QCoro::Task<std::optional<Drafter::ProposedTime>> proposedTimesNote(AppModel& model, QString text, Timestamp sent,
                                                                    std::optional<QTimeZone> theirZone,
                                                                    std::optional<Judgment> judgment);

// The range in words in `zone` ("Thu, Jun 13, 3:00 PM – 3:30 PM", the end's
// date only when its day differs), followed, when `theirZone` is given and
// shows other times, by their local times in brackets: " (9:00 AM – 9:30 AM
// for them)", their start's weekday added when their day differs from ours.
QString meetingTimeWords(const DateInterval& range, const QTimeZone& zone, const std::optional<QTimeZone>& theirZone);

} // namespace brx::triage
