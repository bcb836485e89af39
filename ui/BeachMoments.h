#pragma once

// The message in a bottle that washes up on the beach: on anniversaries of
// the user's first day (day 30, 100, 200, 365, 500, 730, 1000 and 1095, each
// for seven days) and when the replies and things done reach 100, 500, 1000
// or 2500, with a short note. A bottle is offered until the user opens it,
// and never again after; none in demo mode.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/Bottle.h"
#include "model/records/CalendarDayNumber.h"

#include <QLocale>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Interaction;

struct BottleFacts {
    Timestamp now;
    qint64 today = 0; // day number of `now`
    std::optional<qint64> firstDay;
    const std::vector<Interaction>* interactions = nullptr;
    std::size_t clearDays = 0; // days the list ended clear
    TextSet opened;
};

// The bottle those facts give: a day bottle in its window unless opened,
// else the highest things-done tier reached unless opened.
std::optional<Bottle> composeBottle(const BottleFacts& facts, const Calendar& calendar = Calendar::current(),
                                    const QLocale& locale = QLocale());

// The bottle to show now, composed again only when the day, the
// interactions, the clear days, the first day or the opened set changed.
std::optional<Bottle> beachBottle(AppModel& model);
// The user opened the bottle `id`: it is remembered for good (in
// "bottlesOpened", sorted).
void markBottleOpened(AppModel& model, const QString& id);

} // namespace brx
