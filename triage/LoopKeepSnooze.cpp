#include "model/Loop.h"

namespace brx {

void Loop::keepSnooze(Loop& copy, const Loop& stored, Timestamp now) {
    if (!copy.hold && stored.hold)
        copy.hold = stored.hold;
    if (copy.snoozedUntil)
        return;
    const bool newer = copy.receivedAt > stored.receivedAt;
    if (stored.snoozedUntil && *stored.snoozedUntil > now) {
        if (!newer) {
            copy.snoozedUntil = stored.snoozedUntil;
            copy.setAsideForThem = stored.setAsideForThem;
        } else if (!stored.setAsideForThem) {
            // They wrote while the card was snoozed: remember until when.
            copy.wroteWhileAside = stored.snoozedUntil;
        }
        return;
    }
    if (!newer && !copy.wroteWhileAside && stored.wroteWhileAside && *stored.wroteWhileAside > now)
        copy.wroteWhileAside = stored.wroteWhileAside;
}

} // namespace brx
