#include "model/records/NeedsYou.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/records/LastLooked.h"

#include "model/records/ShortLabels.h"

#include <algorithm>
#include <cmath>

namespace brx {

namespace {

const QString kMark = QStringLiteral("brenvix.mark");

} // namespace

Pill AppModel::computePill(const std::vector<Loop>& needsYou) const {
    return computePill(list::pointersTo(needsYou));
}

Pill AppModel::computePill(const std::vector<const Loop*>& needsYou) const {
    (void)core().shownNow(); // a read of now
    const Timestamp now = core().exactNow;

    // 1. A meeting that starts within ten minutes or started under a minute
    // ago; the first in stored order wins.
    for (const Meeting& meeting : core().meetings()) {
        const double s = meeting.start - now;
        if (!(s > -60 && s <= 600))
            continue;
        const qint64 n = qint64(std::ceil(s));
        const QString when = n < 1 ? QStringLiteral(" now") : QStringLiteral(" in ") + waitText(n);
        return Pill{QStringLiteral("video"), meeting.shortName() + when, false};
    }

    // 2. Approvals and questions waiting on the user, whatever their source.
    qint64 asking = 0;
    for (const Loop* loop : list::activePointers(*this))
        if (loop->kind == Loop::Kind::approval || loop->kind == Loop::Kind::question)
            ++asking;
    if (asking > 0) {
        const QString text =
            asking == 1 ? QStringLiteral("Agent needs you") : QString::number(asking) + QStringLiteral(" agents need you");
        return Pill{QStringLiteral("terminal"), text, false};
    }

    // 3. After the working day: what is left.
    const qsizetype count = qsizetype(needsYou.size());
    if (list::dayHasWoundDown(*this)) {
        if (count > 0)
            return Pill{QStringLiteral("moon"), QString::number(count) + QStringLiteral(" left"), false};
        return Pill{kMark, QStringLiteral("All clear"), false};
    }

    // 4. Working hours: the count, and whether something came since the user
    // last looked.
    if (count == 0)
        return Pill{kMark, QString(), false};
    const bool hasNew = std::ranges::any_of(
        needsYou, [this](const Loop* loop) { return shell::isNewSinceLooked(*this, *loop); });
    return Pill{kMark, QString::number(count), hasNew};
}

} // namespace brx
