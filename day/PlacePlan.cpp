#include "day/PlacePlan.h"

#include "ai/DraftingBlocks.h"
#include "day/BusyTimes.h"
#include "day/CalendarClient.h"
#include "day/CalendarEvent.h"
#include "day/FreeSlots.h"
#include "day/HeldTimes.h"
#include "day/HoldTexts.h"
#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "day/DayTimeline.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace brx {

namespace {

const QString kPlanHoldDescription = QStringLiteral("Set aside with Brenvix.");

// A new toast saying `text`, whose Undo takes `made` off the calendar. It
// replaces whatever toast is up.
void showPlanToast(AppModel& model, const QString& text, std::vector<HoldRef> made = {}) {
    Toast toast = Toast::plain(text, model.core().exactNow);
    toast.undoCalendar = std::move(made);
    model.core().setToast(std::move(toast));
}

day::DayPart planDayPart(day::CalendarPlan::Part part) {
    switch (part) {
    case day::CalendarPlan::Part::any:
        return day::DayPart::any;
    case day::CalendarPlan::Part::morning:
        return day::DayPart::morning;
    case day::CalendarPlan::Part::afternoon:
        return day::DayPart::afternoon;
    case day::CalendarPlan::Part::evening:
        return day::DayPart::evening;
    }
    return day::DayPart::any;
}

// A new plan id: "plan:" and a random UUID in upper-case hexadecimal.
QString newPlanId() {
    return QStringLiteral("plan:") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Writes one entry: a hold or a plain event carrying the plan id.
QCoro::Task<std::expected<QString, RequestError>> writePlanEntry(std::shared_ptr<CalendarClient> client,
                                                                 QString title, DateInterval slot, bool held,
                                                                 QString planId) {
    if (held)
        co_return co_await client->placeHold(std::move(title), kPlanHoldDescription, slot.start, slot.end(),
                                             std::move(planId));
    co_return co_await client->addEvent(std::move(title), slot.start, slot.end(), std::move(planId));
}

// After a write whose answer never came (or came unreadable, or as a server
// error) the entry may be on the calendar all the same: the slot's window is
// listed for the plan's marker and an entry found there, not yet among those
// made, is the one written. None when nothing is found or the listing fails.
QCoro::Task<std::optional<QString>> findWrittenEntry(std::shared_ptr<CalendarClient> client, DateInterval slot,
                                                     bool held, QString planId, std::vector<QString> madeIds) {
    const auto found = co_await client->markedEvents(held ? kHoldMarker : kEventMarker, std::move(planId),
                                                     slot.start, slot.end());
    if (!found)
        co_return std::nullopt;
    for (const CalendarEvent& event : *found)
        if (!event.id.isEmpty() && std::ranges::find(madeIds, event.id) == madeIds.end())
            co_return event.id;
    co_return std::nullopt;
}

// The starts of several entries as the toast lists them: each as its short
// weekday and time of day in the calendar's zone, joined as the user's
// locale's "and" list ("Mon 9:00 AM, Wed 9:00 AM, and Fri 9:00 AM").
QString plannedStartsText(const std::vector<Timestamp>& starts, const Calendar& calendar) {
    const QLocale locale;
    TextList items;
    for (const Timestamp start : starts) {
        const QDateTime local =
            QDateTime::fromSecsSinceEpoch(qint64(std::floor(start.unixSeconds())), calendar.timeZone);
        items.push_back(locale.toString(local, QStringLiteral("ddd")) + u' ' + day::calendarTimeText(start, calendar));
    }
    return drafting::andList(items, locale);
}

} // namespace

QCoro::Task<> day::addToCalendar(QPointer<AppModel> model, CalendarPlan plan) {
    if (!model)
        co_return;
    // 1. The first account with an address is written to.
    std::optional<GoogleAccount> account;
    for (const GoogleAccount& connected : model->sources().googleAccounts())
        if (connected.email) {
            account = connected;
            break;
        }
    if (!account) {
        showPlanToast(*model, QStringLiteral("Connect Google to add things to your calendar"));
        co_return;
    }
    const QString address = *account->email;
    const std::shared_ptr<CalendarClient> client = calendarClient(*model, *account);
    const Calendar calendar = Calendar::current();

    // 2-3. The times to write.
    std::vector<DateInterval> planned;
    bool held = true;
    if (const auto* event = std::get_if<CalendarPlan::Event>(&plan.kind)) {
        // A fixed time goes where it was asked for, even over other events.
        planned.push_back(event->interval);
        held = event->held;
    } else {
        const auto& hold = std::get<CalendarPlan::Hold>(plan.kind);
        const std::optional<std::vector<DateInterval>> busy = co_await loadBusyTimes(*model);
        if (!model)
            co_return;
        if (!busy) {
            showPlanToast(*model, QStringLiteral("Couldn't read your calendar. Try again in a moment."));
            co_return;
        }
        const Preferences& prefs = model->core().prefs();
        const int times = int(std::clamp<qint64>(hold.times, 0, std::numeric_limits<int>::max()));
        planned = freeSlots(times, hold.days, planDayPart(hold.part), *busy, model->core().exactNow + 300,
                          int(prefs.morningHour * 60 + prefs.morningMinute), hold.length,
                          int(prefs.shutdownHour * 60 + prefs.shutdownMinute), calendar);
        if (planned.empty()) {
            showPlanToast(*model, QStringLiteral("No free ") + lengthText(hold.length) +
                                      QStringLiteral(" left for ") + lowercased(plan.title) + QStringLiteral(" then"));
            co_return;
        }
    }

    // 4-5. One entry after the other, each known to the app as soon as it is
    // written.
    const QString planId = newPlanId();
    std::vector<HoldRef> made;
    for (const DateInterval& slot : planned) {
        std::expected<QString, RequestError> written =
            co_await writePlanEntry(client, plan.title, slot, held, planId);
        if (!model)
            co_return;
        if (!written && isTransientError(written.error())) {
            std::vector<QString> madeIds;
            for (const HoldRef& entry : made)
                madeIds.push_back(entry.eventID);
            const std::optional<QString> found =
                co_await findWrittenEntry(client, slot, held, planId, std::move(madeIds));
            if (!model)
                co_return;
            if (found)
                written = *found;
        }
        if (!written) {
            // 7. The rest is not written; what was stays, and Undo lists it.
            rebuildHeldTimes(*model);
            showPlanToast(*model, holdErrorText(written.error()), std::move(made));
            co_return;
        }
        made.push_back(HoldRef{*written, address, slot.start, slot.end()});
        noteNewHeldTime(*model, address, HeldTime{*written, plan.title, slot.start, slot.end(), planId, !held});
    }

    // 6. Every entry written.
    rebuildHeldTimes(*model);
    const Timestamp now = model->core().exactNow;
    QString text;
    if (!held) {
        text = QStringLiteral("Added to your calendar: ") + slotLabel(planned.front(), now, calendar);
    } else if (made.size() == 1) {
        text = QStringLiteral("Held on your calendar: ") + slotLabel(planned.front(), now, calendar);
    } else {
        std::vector<Timestamp> starts;
        for (const HoldRef& entry : made)
            starts.push_back(entry.start);
        text = QStringLiteral("Held ") + QString::number(made.size()) + QStringLiteral(" times: ") +
               plannedStartsText(starts, calendar);
    }
    showPlanToast(*model, text, std::move(made));
}

} // namespace brx
