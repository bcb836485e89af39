/*
 * Words the simple list's fold of items that can wait, its free stretches and its meeting lines,
 * and keeps the focus in step with the fold. Whether the fold is open lives in the list state, the
 * focused item in the core state. Closing the fold moves the focus off an item inside it, and
 * `revealCanWaitFocus` opens the fold when the focus is on one.
 */
#include "panel/SimpleListRows.h"

#include "day/MeetingItems.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "panel/SimpleRows.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::list {

namespace {

bool holds(const std::vector<Loop>& items, const QString& id) {
    return std::ranges::any_of(items, [&](const Loop& l) { return l.id == id; });
}

} // namespace

QString foldTitle(qint64 count) { return QStringLiteral("%1 can wait").arg(count); }

QString foldLabel(qint64 count, bool open) {
    return (open ? QStringLiteral("Hide the %1 that can wait") : QStringLiteral("Show the %1 that can wait")).arg(count);
}

void toggleCanWait(AppModel& model) {
    const bool open = !listState(model).canWaitOpen();
    listState(model).setCanWaitOpen(open);
    // Opening hides no row, so the focus may stay; only closing can leave it on a hidden one.
    if (open)
        return;
    const std::optional<QString> focused = coreState(model).focusedLoopID();
    if (!focused)
        return;
    if (!holds(simpleListSplit(model).canWait, *focused))
        return;
    const std::vector<Loop> items = simpleListItems(model);
    if (items.empty())
        return;
    // The focused and the shown item are set together, so both name the list's first item. With an
    // empty list neither is touched.
    coreState(model).setFocusedLoopID(items.front().id);
    listState(model).setShownLoopID(items.front().id);
}

void revealCanWaitFocus(AppModel& model) {
    // Tested before the split is worked out, which a fold already open or a missing focus makes
    // needless.
    if (listState(model).canWaitOpen() || !coreState(model).focusedLoopID()) return;
    revealCanWaitFocus(model, simpleListSplit(model).canWait);
}

// For a caller that already holds the split. It only ever opens the fold; a focus outside
// `canWait` leaves it as it is.
void revealCanWaitFocus(AppModel& model, const std::vector<Loop>& canWait) {
    if (listState(model).canWaitOpen()) return;
    const std::optional<QString> focused = coreState(model).focusedLoopID();
    if (focused && holds(canWait, *focused)) listState(model).setCanWaitOpen(true);
}

QString freeStretchTitle(const AppModel& model, Timestamp start, Timestamp end) {
    const QLocale locale;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QString to = timeOfDayText(end, locale, zone);
    // A stretch that starts exactly now counts as begun: from 10:00 to 11:30 it reads "Free until"
    // from 10:00 on, and names both times before that.
    if (start <= coreState(model).exactNow) return QStringLiteral("Free until ") + to;
    return QStringLiteral("Free ") + timeOfDayText(start, locale, zone) + QStringLiteral(" to ") + to;
}

// Picks one item by kind, then by order: the first reminder, else the first that is no follow-up,
// else the first of all. A follow-up, a promise and a reminder, in that order, give the reminder.
std::optional<Loop> bringUpItem(const AppModel& model, const Meeting& meeting) {
    const std::vector<Loop> items = shell::openLoopsForMeeting(model, meeting);
    if (items.empty())
        return std::nullopt;
    for (const Loop& l : items)
        if (l.kind == LoopKind::reminder)
            return l;
    for (const Loop& l : items)
        if (l.kind != LoopKind::followUp)
            return l;
    // Only follow-ups are left by now.
    return items.front();
}

std::optional<MeetingItemLine> meetingItemLine(const AppModel& model, const Meeting& meeting) {
    const std::optional<Loop> item = bringUpItem(model, meeting);
    if (!item)
        return std::nullopt;
    const QString lead = item->kind == LoopKind::reminder   ? QStringLiteral("Bring up with")
                         : item->kind == LoopKind::followUp ? QStringLiteral("Waiting on")
                                                            : QStringLiteral("You owe");
    const QString ask = lowercaseFirstLetter(shortenAsk(askText(*item), item->counterpart));
    const bool blue = item->kind == LoopKind::reminder || item->kind == LoopKind::followUp;
    // The three texts go in with one `arg` call, so a "%1" inside a name or an ask stays plain
    // text and is not filled in.
    return MeetingItemLine{item->id,
                           QStringLiteral("%1 %2: %3").arg(lead, firstName(item->counterpart), ask),
                           blue ? QStringLiteral("sea") : QStringLiteral("coral")};
}

} // namespace brx::list
