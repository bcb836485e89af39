#pragma once

// The one calendar hold being offered for a card, with where the offer
// stands.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"

#include <optional>

namespace brx {

// Kept in the model while it is shown; never saved.
struct HoldPreview {
    // Where the preview stands. Only the payload of its case is set:
    // `slot` a free time (`interval`) and the account to write it to
    // (`account`); `failed` the message to show (`text`); the others none.
    struct State {
        enum class Kind { slot, failed, finding, adding, noTime };

#define BRX_HOLDPREVIEW_STATE_FIELDS(F)                                                                      \
    F(HoldPreview::State::Kind, kind, HoldPreview::State::Kind::finding)                                     \
    F(std::optional<DateInterval>, interval)                                                                 \
    F(std::optional<QString>, account)                                                                       \
    F(std::optional<QString>, text)
        BRX_FIELDS(BRX_HOLDPREVIEW_STATE_FIELDS)

        static State slot(DateInterval interval, QString account);
        static State failed(QString text);
        static State finding();
        static State adding();
        static State noTime();
    };

    // `loopID`: the card the hold is for.
#define BRX_HOLDPREVIEW_FIELDS(F) F(QString, loopID) F(HoldPreview::State, state)
    BRX_FIELDS(BRX_HOLDPREVIEW_FIELDS)
};
BRX_ENUM(HoldPreview::State::Kind, "slot", "failed", "finding", "adding", "noTime")
BRX_RECORD(HoldPreview::State)
BRX_RECORD(HoldPreview)

} // namespace brx
