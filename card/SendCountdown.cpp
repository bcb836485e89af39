/*
 * Works out the time left and the words of a pending send, and takes the send back on Undo. The
 * time functions depend only on their arguments, so giving both the same now keeps the ring and
 * the seconds in step.
 */
#include "card/SendCountdown.h"
#include "data/TrackUsage.h"

#include "model/Loop.h"
#include "sending/SendLoop.h"
#include "ui/Countdown.h"

#include <algorithm>

namespace brx::list {

// With 4 seconds left this gives 0.5, with 12 it gives 1.5, and once past 0.
double countdownFraction(Timestamp sendAt, Timestamp now) { return std::max(0.0, sendAt - now) * 0.125; }

// Rounding up makes 3.2 seconds read as 4, so 0 appears only when no time is left.
int countdownSeconds(Timestamp sendAt, Timestamp now) { return std::max(0, ceilSeconds(sendAt, now)); }

QString countdownText(const QString& words, bool sample, int seconds) {
    return words + (sample ? QStringLiteral(" (sample)") : QString()) + QStringLiteral(" in ") +
           QString::number(seconds) + u's';
}

QString undoHelp(const Loop& loop) {
    return loop.rsvp ? QStringLiteral("Stop the answer before it goes")
                     : QStringLiteral("Stop it before it goes, and keep the draft");
}

bool undoCardSend(AppModel& model, const QString& id) {
    // A send whose request has started can no longer be taken back: then
    // nothing is recorded as undone.
    if (!sending::undoSend(model, id))
        return false;
    data::trackUsage(model, QStringLiteral("undone"),
                     {{QStringLiteral("what"), QStringLiteral("sent")}, {QStringLiteral("via"), QStringLiteral("send")}});
    return true;
}

} // namespace brx::list
