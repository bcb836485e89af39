#pragma once

// The one offer to move the user's own calendar entry out of an invitation's
// way.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"

#include <optional>

namespace brx {

struct MoveOffer {
    // How far the offer has got. Only the payload of its case is set: `slot`
    // the new time found (`interval`); `failed` the text to show (`text`); the
    // others none.
    struct State {
        enum class Kind { slot, failed, finding, moving, noTime };

#define BRX_MOVEOFFER_STATE_FIELDS(F)                                                                        \
    F(MoveOffer::State::Kind, kind, MoveOffer::State::Kind::finding)                                         \
    F(std::optional<DateInterval>, interval)                                                                 \
    F(std::optional<QString>, text)
        BRX_FIELDS(BRX_MOVEOFFER_STATE_FIELDS)

        static State slot(DateInterval interval);
        static State failed(QString text);
        static State finding();
        static State moving();
        static State noTime();
    };

    // `loopID`: the invitation card; `eventID` and `account`: the entry to
    // move and the Google account whose calendar holds it; `title`: the
    // entry's title; `from`: its current time; `generation`: which offer this
    // is, new for every offer made, so a late result of an earlier offer of
    // the same card is told apart and dropped.
#define BRX_MOVEOFFER_FIELDS(F)                                                                              \
    F(QString, loopID)                                                                                       \
    F(QString, eventID)                                                                                      \
    F(QString, account)                                                                                      \
    F(QString, title)                                                                                        \
    F(DateInterval, from)                                                                                    \
    F(MoveOffer::State, state)                                                                               \
    F(qint64, generation, 0)
    BRX_FIELDS(BRX_MOVEOFFER_FIELDS)
};
BRX_ENUM(MoveOffer::State::Kind, "slot", "failed", "finding", "moving", "noTime")
BRX_RECORD(MoveOffer::State)
BRX_RECORD(MoveOffer)

} // namespace brx
