#include "day/PlacePlan.h"

#include "ai/DraftingBlocks.h"
#include "day/HeldTimes.h"
#include "day/HoldTexts.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "google/CalendarClient.h"
#include "google/CalendarEvent.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTimeline.h"
#include "model/FreeSlots.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/HeldTime.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

const QString kPlanHoldDescription = QStringLiteral("Set aside with Brenvix.");

// A new toast saying `text`, whose Undo takes `made` off the calendar. It
// replaces whatever toast is up.
void showPlanToast(AppModel& model, const QString& text, std::vector<HoldRef> made = {}) {
    Toast toast = Toast::plain(text, coreState(model).exactNow);
    toast.undoCalendar = std::move(made);
    coreState(model).setToast(std::move(toast));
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

// The plan's entry in the slot's window, not yet among those made: found by
// the plan's marker. Listed after a write whose answer never came (or came
// unreadable, or as a server error), and before each write of a plan asked
// for again; none when nothing is found.
QCoro::Task<std::expected<std::optional<QString>, RequestError>>
findWrittenEntry(std::shared_ptr<CalendarClient> client, DateInterval slot, bool held, QString planId,
                 std::vector<QString> madeIds) {
    using Out = std::expected<std::optional<QString>, RequestError>;
    const auto found = co_await client->markedEvents(held ? kHoldMarker : kEventMarker, std::move(planId),
                                                     slot.start, slot.end());
    if (!found)
        co_return Out(std::unexpected(found.error()));
    for (const CalendarEvent& event : *found)
        if (!event.id.isEmpty() && std::ranges::find(madeIds, event.id) == madeIds.end())
            co_return Out(event.id);
    co_return Out(std::nullopt);
}

// What a plan asks for, worded so that the same plan asked for again is
// known: its title and its fixed time, or its title and its search.
QString planWording(const day::CalendarPlan& plan) {
    using day::CalendarPlan;
    const auto number = [](double x) { return QString::number(x, 'g', 17); };
    QStringList words{plan.title};
    if (const auto* event = std::get_if<CalendarPlan::Event>(&plan.kind)) {
        words << QStringLiteral("at") << number(event->interval.start.seconds) << number(event->interval.duration)
              << (event->held ? QStringLiteral("held") : QStringLiteral("added"));
    } else {
        const auto& hold = std::get<CalendarPlan::Hold>(plan.kind);
        words << QStringLiteral("hold") << QString::number(hold.times) << number(hold.length)
              << CalendarPlan::partName(hold.part);
        for (const Timestamp day : hold.days)
            words << number(day.seconds);
    }
    return words.join(u'\n');
}

// The id of an earlier call for the same plan on `account` whose entries may
// have been written, unless a call of this run is still writing it.
std::optional<QString> unsettledPlan(const AppModel& model, const QString& wording, const QString& account) {
    for (const auto& [id, record] : dayState(model).plansMaybeWritten)
        if (record.plan == wording && record.account == account &&
            !dayState(model).plansBeingWritten.contains(id))
            return id;
    return std::nullopt;
}

// Keeps `record` under `planId`, in place of the records whose times have
// all passed, and saves before the first write leaves.
void recordPlanWrite(AppModel& model, const QString& planId, PlanMaybeWritten record) {
    DayState& day = dayState(model);
    std::erase_if(day.plansMaybeWritten, [&](const auto& entry) {
        return !day.plansBeingWritten.contains(entry.first) &&
               std::ranges::all_of(entry.second.times, [&](const DateInterval& slot) { return slot.end() <= record.since; });
    });
    day.plansMaybeWritten.insert_or_assign(planId, std::move(record));
    day.plansBeingWritten.insert(planId);
    day::saveBeforeCalendarWrite(model);
}

// The call writing `planId` ends; its record goes when the plan is settled:
// every entry written, or none that can have been.
void endPlanWrite(AppModel& model, const QString& planId, bool settled) {
    dayState(model).plansBeingWritten.erase(planId);
    if (settled && dayState(model).plansMaybeWritten.erase(planId)) scheduleSave(model);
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

QCoro::Task<> day::addToCalendar(ModelPointer model, CalendarPlan plan) {
    if (!model)
        co_return;
    // 1. The first account with an address is written to.
    std::optional<GoogleAccount> account;
    for (const GoogleAccount& connected : sourcesState(*model).googleAccounts())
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

    // 2-3. The times to write. A plan asked for again while an earlier call
    // for it may have written some of its entries takes up that call: its
    // plan id and its times, each looked for before it is written.
    const QString wording = planWording(plan);
    const std::optional<QString> earlier = unsettledPlan(*model, wording, address);
    std::vector<DateInterval> planned;
    bool held = true;
    if (earlier) {
        const PlanMaybeWritten& record = dayState(*model).plansMaybeWritten.at(*earlier);
        planned = record.times;
        held = record.held;
    } else if (const auto* event = std::get_if<CalendarPlan::Event>(&plan.kind)) {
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
        const Preferences& prefs = coreState(*model).prefs();
        const int times = int(std::clamp<qint64>(hold.times, 0, std::numeric_limits<int>::max()));
        planned = freeSlots(times, hold.days, planDayPart(hold.part), *busy, coreState(*model).exactNow + 300,
                            int(prefs.morningHour * 60 + prefs.morningMinute), hold.length,
                            int(prefs.shutdownHour * 60 + prefs.shutdownMinute), calendar);
        if (planned.empty()) {
            showPlanToast(*model, QStringLiteral("No free ") + lengthText(hold.length) +
                                      QStringLiteral(" left for ") + lowercased(plan.title) + QStringLiteral(" then"));
            co_return;
        }
    }

    // 4-5. One entry after the other, each known to the app as soon as it is
    // written. The plan is recorded on disk before its first write leaves.
    const QString planId = earlier.value_or(newPlanId());
    recordPlanWrite(*model, planId,
                    PlanMaybeWritten{wording, address, held, planned, coreState(*model).exactNow});
    std::vector<HoldRef> made;
    const auto madeIds = [&made] {
        std::vector<QString> ids;
        for (const HoldRef& entry : made)
            ids.push_back(entry.eventID);
        return ids;
    };
    for (const DateInterval& slot : planned) {
        std::optional<QString> entry;
        std::optional<RequestError> failure;
        // A look for the entry failed: it may be there, and nothing more is
        // written until a look succeeds.
        bool unchecked = false;
        if (earlier) {
            const auto found = co_await findWrittenEntry(client, slot, held, planId, madeIds());
            if (!model)
                co_return;
            if (found)
                entry = *found;
            else
                failure = found.error();
            unchecked = !found;
        }
        if (!entry && !failure) {
            std::expected<QString, RequestError> written =
                co_await writePlanEntry(client, plan.title, slot, held, planId);
            if (!model)
                co_return;
            if (written) {
                entry = *written;
            } else if (!errorMeansNotSent(written.error())) {
                // No answer, a 5xx, or a 2xx that can't be read: it may be
                // there.
                const auto found = co_await findWrittenEntry(client, slot, held, planId, madeIds());
                if (!model)
                    co_return;
                if (found && *found)
                    entry = *found;
                unchecked = !found;
            }
            if (!entry)
                failure = written.error();
        }
        if (!entry) {
            // 7. The rest is not written; what was stays, and Undo lists it.
            // Unless nothing can have been written, the same plan asked for
            // again takes up from here.
            endPlanWrite(*model, planId, made.empty() && !earlier && errorMeansNotSent(*failure));
            rebuildHeldTimes(*model);
            showPlanToast(*model,
                          unchecked ? mayBeOnCalendarText(QStringLiteral("Part of the plan")) : holdErrorText(*failure),
                          std::move(made));
            co_return;
        }
        made.push_back(HoldRef{*entry, address, slot.start, slot.end()});
        noteNewHeldTime(*model, address, HeldTime{*entry, plan.title, slot.start, slot.end(), planId, !held});
    }
    endPlanWrite(*model, planId, true);

    // 6. Every entry written.
    rebuildHeldTimes(*model);
    const Timestamp now = coreState(*model).exactNow;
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
