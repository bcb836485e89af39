/*
 * Words the line of set-aside cards and its menu, and keeps both current. The free functions turn
 * loops and a time into text; SnoozedLineModel stores the loops and the time it last read, and
 * refresh replaces the two together, so summary and entries speak of the same moment. Both are
 * worded anew from that pair on each read, and bringBack checks the stored loops before it changes
 * the model.
 */
#include "panel/SnoozedLine.h"

#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Moment.h"
#include "sending/WhenTheyWrite.h"
#include "triage/Reminder.h"
#include "triage/SnoozeOption.h"
#include "ui/MenuTitles.h"
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

QString list::snoozedSummary(const std::vector<Loop>& loops, Timestamp now, bool countOnly) {
    QString text = loops.size() == 1 ? QStringLiteral("1 for later")
                                     : QString::number(loops.size()) + QStringLiteral(" for later");
    if (countOnly)
        return text;
    // Cards waiting for their person come back when that one writes: no time.
    std::optional<Timestamp> next;
    for (const Loop& loop : loops)
        if (!loop.setAsideForThem && loop.snoozedUntil && (!next || *loop.snoozedUntil < *next))
            next = loop.snoozedUntil;
    // Still empty when each card waits for its person or has no return time; the count then stands
    // alone.
    if (!next)
        return text;
    const Calendar calendar = Calendar::current();
    text += QStringLiteral(" · next back ");
    // Calendar days are compared, not hours: at 23:50 a return at 00:10 already falls on another
    // day and gets no "at".
    if (calendar.dayNumber(*next) == calendar.dayNumber(now))
        text += QStringLiteral("at ");
    return text + whenWords(*next, now, calendar);
}

// A return time wins over a reminder, so a loop with both reads "Back" and that time.
std::optional<QString> list::snoozedBackLine(const Loop& loop, Timestamp now) {
    if (loop.snoozedUntil)
        return QStringLiteral("Back ") + triage::whenTheyWriteLabel(loop, now);
    if (loop.reminder)
        return upperFirst(capture::Reminder::whenPhrase(loop.reminder->moment, loop.counterpart));
    return std::nullopt;
}

std::vector<list::SnoozedEntry> list::snoozedEntries(const std::vector<Loop>& loops, Timestamp now) {
    std::vector<SnoozedEntry> out;
    out.reserve(loops.size());
    // The name and the title are joined before menuTitle runs, so an "&" in either one is doubled.
    // A loop with neither a return time nor a reminder gets an empty detail.
    for (const Loop& loop : loops)
        out.push_back({loop.id, menuTitle(loop.counterpart + QStringLiteral(": ") + loop.displayTitle()),
                       snoozedBackLine(loop, now).value_or(QString()),
                       QStringLiteral("Bring back ") + loop.counterpart + QStringLiteral("'s card now and open it")});
    return out;
}

SnoozedLineModel::SnoozedLineModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    CoreState& core = coreState(model_);
    // Cards come back as the clock moves on; their words read the minute.
    for (auto signal : {&CoreState::loopsChanged, &CoreState::nowMinuteChanged, &CoreState::shownNowChanged})
        connect(&core, signal, this, &SnoozedLineModel::refresh);
    // Reads the first state right away, as the signals only report later changes.
    refresh();
}

void SnoozedLineModel::setCountOnly(bool on) {
    if (on == countOnly_)
        return;
    countOnly_ = on;
    // No reread is needed: summary looks at the flag when it is called.
    emit changed();
}

void SnoozedLineModel::refresh() {
    std::vector<Loop> next = list::snoozedLoops(model_);
    const Timestamp now = coreState(model_).exactNow;
    // Seconds don't count: from 10:05:10 to 10:05:50 with equal loops nothing is emitted, while
    // 10:06:00 stores the new time and words the texts again.
    if (next == loops_ && now.flooredToMinute() == now_.flooredToMinute())
        return;
    loops_ = std::move(next);
    now_ = now;
    emit changed();
}

QString SnoozedLineModel::summary() const { return list::snoozedSummary(loops_, now_, countOnly_); }

QVariantList SnoozedLineModel::entries() const {
    QVariantList out;
    for (const list::SnoozedEntry& e : list::snoozedEntries(loops_, now_))
        out.push_back(QVariantMap{{QStringLiteral("title"), e.title},
                                  {QStringLiteral("detail"), e.detail},
                                  {QStringLiteral("help"), e.help},
                                  {QStringLiteral("id"), e.id}});
    return out;
}

void SnoozedLineModel::bringBack(const QString& id) {
    // Only a card still set aside: a line that went may still be fading.
    if (std::ranges::none_of(loops_, [&](const Loop& loop) { return loop.id == id; }))
        return;
    // The card is taken out of the set-aside ones before it gets the focus.
    list::unsnoozeLoop(model_, id);
    coreState(model_).setFocusedLoopID(id);
}

} // namespace brx
