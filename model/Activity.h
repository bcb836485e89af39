#pragma once

// One entry of the activity log: what was done to one of the user's items (or
// to several at once), by the user or by the app on its own. The model keeps
// the entries of the last 90 days, in the order they were added.
//
// Still missing: the entry's line and symbol, the person-page line, the search
// test, the kept copy of an item, the 90-day pruning and the activity file.

#include "foundation/Box.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"

#include <optional>

namespace brx {

struct Activity {
    enum class Kind {
        replied,
        nudged,
        allowed,
        denied,
        answered,
        markedDone,
        stoppedWaiting,
        snoozed,
        dismissed,
        recapped,
        closedOnItsOwn,
        movedToLinear,
        sent,
        fixStarted,
        fixStopped,
        prepped,
    };

    // The rule written to a coding agent's settings when the user allowed
    // it, and the project folder it went to; `removed` once the user took it
    // back from the history.
    struct AllowedRule {
#define BRX_ACTIVITY_ALLOWEDRULE_FIELDS(F) F(QString, rule) F(QString, folder) F(std::optional<bool>, removed)
        BRX_FIELDS(BRX_ACTIVITY_ALLOWEDRULE_FIELDS)
    };

#define BRX_ACTIVITY_FIELDS(F)                                                                               \
    F(QString, id)                                                                                           \
    F(Timestamp, at)                                                                                         \
    F(Activity::Kind, kind)                                                                                  \
    F(LoopSource, source)                                                                                    \
    F(QString, counterpart)                                                                                  \
    F(QString, title)                                                                                        \
    F(std::optional<QString>, text)                                                                          \
    F(std::optional<QString>, place)                                                                         \
    F(std::optional<qint64>, count)                                                                          \
    F(std::optional<Timestamp>, until)                                                                       \
    F(std::optional<GmailRef>, gmail)                                                                        \
    F(std::optional<SlackRef>, slack)                                                                        \
    F(Box<Loop>, card)                                                                                       \
    F(std::optional<bool>, judged)                                                                           \
    F(std::optional<Activity::AllowedRule>, allowedRule)                                                     \
    F(std::optional<QString>, prepFor)
    BRX_FIELDS(BRX_ACTIVITY_FIELDS)
};

BRX_ENUM(Activity::Kind, "replied", "nudged", "allowed", "denied", "answered", "markedDone", "stoppedWaiting",
         "snoozed", "dismissed", "recapped", "closedOnItsOwn", "movedToLinear", "sent", "fixStarted",
         "fixStopped", "prepped")
BRX_RECORD(Activity::AllowedRule)
BRX_RECORD(Activity)

} // namespace brx
