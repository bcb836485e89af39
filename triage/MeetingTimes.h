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
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The time `text` (sent at `sent`, in the writer's zone `theirZone` when
// known) proposes, with its words and whether the user's calendar is free
// then; none unless the message is judged a scheduling one and the user
// agreed to share data, and none when the text proposes no single time or the
// calendars cannot be read (triage/ProposedTimeLine.cpp).
QCoro::Task<std::optional<Drafter::ProposedTime>> proposedTimesNote(AppModel& model, QString text, Timestamp sent,
                                                                    std::optional<QTimeZone> theirZone,
                                                                    std::optional<Judgment> judgment);

// The range in words in `zone`, in fixed English, with the zone's short name
// ("Thu, Mar 5, 5:00 PM – 5:30 PM PST"; the end never carries a date),
// followed, when `theirZone` is given and is at another offset from UTC at
// the start, by their local times: " (Fri 10:00 AM – 10:30 AM GMT+9 for
// them)", their start's weekday shown only when their day differs from ours.
QString meetingTimeWords(const DateInterval& range, const QTimeZone& zone, const std::optional<QTimeZone>& theirZone);

// Open times a reply offers, each in words in this computer's zone and, when
// given, `theirZone`.
TextList openTimeWords(const std::vector<DateInterval>& times, const std::optional<QTimeZone>& theirZone);

} // namespace brx::triage
