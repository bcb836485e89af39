#pragma once

// The first thing of a day: the entry the user (or the system's suggestion)
// put first.

#include "foundation/Codec.h"
#include "model/Loop.h"

#include <optional>

namespace brx {

struct FirstThing {
#define BRX_FIRSTTHING_FIELDS(F)                                                                             \
    F(qint64, day)                                                                                           \
    F(QString, loopID)                                                                                       \
    F(std::optional<QString>, note)                                                                          \
    F(std::optional<bool>, suggested)
    BRX_FIELDS(BRX_FIRSTTHING_FIELDS)
};
BRX_RECORD(FirstThing)

} // namespace brx

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The card chosen as the day's first thing while the choice holds: from its
// day to three days after (sending/FirstThingLoop.cpp).
std::optional<Loop> firstThingLoop(const AppModel& model);

} // namespace brx::day
