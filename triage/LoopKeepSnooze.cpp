#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "triage/SnoozeOption.h"
#include <optional>

namespace brx {

void Loop::carrySetAside(Loop& copy, const Loop& stored, Timestamp now) {
    if (!copy.hold && stored.hold)
        copy.hold = stored.hold;
    // The source put the copy off itself.
    if (copy.snoozedUntil)
        return;
    const bool newer = copy.receivedAt > stored.receivedAt;
    if (stored.snoozedUntil && *stored.snoozedUntil > now) {
        if (!newer) {
            copy.snoozedUntil = stored.snoozedUntil;
            copy.setAsideForThem = stored.setAsideForThem;
        } else if (!stored.setAsideForThem) {
            // They wrote while the card was put off: it comes back now,
            // remembering until when, so that it can be put aside again.
            copy.wroteWhileAside = stored.snoozedUntil;
        }
        return;
    }
    // Back with an offer: a second new message drops it.
    if (!newer && !copy.wroteWhileAside && stored.wroteWhileAside && *stored.wroteWhileAside > now)
        copy.wroteWhileAside = stored.wroteWhileAside;
}

std::optional<Timestamp> Loop::keepAsideUntil(Timestamp now) const {
    if (status != Status::open || (snoozedUntil && *snoozedUntil > now))
        return std::nullopt;
    if (!wroteWhileAside || !(*wroteWhileAside > now))
        return std::nullopt;
    return wroteWhileAside;
}

std::optional<QString> triage::wroteAgainAsideLine(const AppModel& model, const Loop& card) {
    const Timestamp now = coreState(model).exactNow;
    const std::optional<Timestamp> until = card.keepAsideUntil(now);
    if (!until)
        return std::nullopt;
    QString name = firstName(card.counterpart, QString());
    if (name.isEmpty())
        name = QStringLiteral("They");
    return name + QStringLiteral(" wrote again \u00B7 you'd set this aside until ") +
           whenWords(*until, now, Calendar::current());
}

} // namespace brx
