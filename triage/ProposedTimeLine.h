#pragma once

// The one time a message proposes for a meeting, read strictly from its
// text, and the sentence a reply draft is given about it.

#include "ai/Drafter.h"
#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace brx {

// The moment the text proposes, on a day counted from `base` (else `now`) in
// `calendar`; none when the writer's zone is at another offset from ours now,
// when the text names a zone, a range, alternatives or "next" before a
// weekday, when it names no day or time or more than one of either, when the
// day is more than 14 days ahead, or when the moment is not after `now`.
std::optional<Timestamp> findProposedTime(QStringView text, std::optional<Timestamp> base, Timestamp now,
                                          const std::optional<QTimeZone>& theirZone,
                                          const Calendar& calendar);

// The proposed time written for the prompt ("Tuesday, Mar 3, 2:30 PM" in US
// English), and whether no busy interval overlaps the half hour from `at`.
Drafter::ProposedTime proposedTimeAt(Timestamp at, const std::vector<DateInterval>& busy,
                                     const QLocale& locale, const QTimeZone& zone);

// The sentence a reply draft is given about it: proposedTimeLine
// (ai/Drafter.h).

} // namespace brx
