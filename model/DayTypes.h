#pragma once

// Small values the model keeps about the user's day: the group notice of
// people who wrote again together, and pairs that day fields keep together.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/PrepTarget.h"
#include "model/records/Bottle.h"

#include <optional>
#include <vector>

namespace brx {

// The grouped notice of people who wrote again close together: `banner` the
// id of the group notification once one was shown, `cards` the cards and
// their writers in the order they joined, `lastAt` when the group last grew.
struct TheyWroteTogether {
    struct Pair {
#define BRX_THEYWROTETOGETHER_PAIR_FIELDS(F) F(QString, card) F(QString, writer)
        BRX_FIELDS(BRX_THEYWROTETOGETHER_PAIR_FIELDS)
    };
    using Pairs = std::vector<Pair>;

#define BRX_THEYWROTETOGETHER_FIELDS(F)                                                                      \
    F(std::optional<QString>, banner) F(TheyWroteTogether::Pairs, cards) F(Timestamp, lastAt)
    BRX_FIELDS(BRX_THEYWROTETOGETHER_FIELDS)
};
BRX_RECORD(TheyWroteTogether::Pair)
BRX_RECORD(TheyWroteTogether)

// The moment last picked for the cleared-list scene, with the key it was
// picked for (absent when none fitted).
struct PickedBottle {
#define BRX_PICKEDBOTTLE_FIELDS(F) F(QString, key) F(std::optional<Bottle>, bottle)
    BRX_FIELDS(BRX_PICKEDBOTTLE_FIELDS)
};
BRX_RECORD(PickedBottle)

// Busy intervals of someone's calendar and when they were fetched.
struct FetchedBusyTimes {
    using Intervals = std::vector<DateInterval>;
#define BRX_FETCHEDBUSYTIMES_FIELDS(F) F(Timestamp, fetched) F(FetchedBusyTimes::Intervals, busy)
    BRX_FIELDS(BRX_FETCHEDBUSYTIMES_FIELDS)
};
BRX_RECORD(FetchedBusyTimes)

// What a preparation is for, and when it was asked.
struct AskedPrepTarget {
#define BRX_ASKEDPREPTARGET_FIELDS(F) F(PrepTarget, target) F(Timestamp, at)
    BRX_FIELDS(BRX_ASKEDPREPTARGET_FIELDS)
};
BRX_RECORD(AskedPrepTarget)

} // namespace brx
