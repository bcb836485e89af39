// Which cards may hold time on the calendar, looking for a time and writing
// the hold the preview offers.

#include "day/HoldTime.h"

#include "day/CalendarHolds.h"
#include "day/HeldTimes.h"
#include "day/HoldTexts.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "google/CalendarClient.h"
#include "google/CalendarEvent.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FreeSlots.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/HeldTime.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Shown when the busy times can't be loaded in previewHold. No write has been tried at that point,
// so a plain "try again" is enough, unlike the text below for a write with an unclear outcome.
const QString kBusyUnread = QStringLiteral("Couldn't read your calendar. Try again in a moment.");
QString mayBeHeldText() { return day::mayBeOnCalendarText(QStringLiteral("The hold")); }

// The app has a single preview, which may be cleared or move to another card while a coroutine
// waits. Asking this after a wait keeps a late result from overwriting what another card shows.
// The card's id is compared, not the state.
bool holdPreviewIsFor(const AppModel& model, const QString& id) {
    const std::optional<HoldPreview>& preview = dayState(model).holdPreview();
    return preview && preview->loopID == id;
}

void setHoldPreviewState(AppModel& model, const QString& id, HoldPreview::State state) {
    dayState(model).setHoldPreview(HoldPreview{id, std::move(state)});
}

QString holdDescription(const Loop& card) {
    return card.counterpart + QStringLiteral(": \u201C") + card.title +
           QStringLiteral("\u201D\n\nHeld with Brenvix.");
}

// The card's event among those marked with its id, at its own time; none
// when the listing found nothing timed.
std::optional<DateInterval> markedHoldTime(const CalendarEvent& event) {
    const std::optional<Timestamp> start = event.startTime();
    const std::optional<Timestamp> end = event.endTime();
    // An event without both times, or one that doesn't end after it starts, is passed over, so the
    // length computed below is positive.
    if (!start || !end || !(*start < *end))
        return std::nullopt;
    // The interval is built from a start and a length in seconds, not from a start and an end.
    return DateInterval{*start, *end - *start};
}

// The event that ended up on the calendar. Its slot can differ from the offered one when the event
// comes from an earlier insert.
struct WrittenHold {
    QString eventID;
    DateInterval slot;
};

using FoundHold = std::expected<std::optional<WrittenHold>, RequestError>;

// Looks for the card's hold written in `window` by an insert whose answer
// was lost.
QCoro::Task<FoundHold> findMarkedHold(std::shared_ptr<CalendarClient> client, QString id, DateInterval window) {
    // The result has three outcomes: an error when the calendar couldn't be read, an empty
    // optional when it was read and no timed event was there, and otherwise the first event with a
    // usable time. Callers must keep the first two apart, since a failed look proves nothing.
    const auto listed = co_await client->markedEvents(kHoldMarker, id, window.start, window.end());
    if (!listed)
        co_return FoundHold(std::unexpected(listed.error()));
    for (const CalendarEvent& event : *listed)
        if (const std::optional<DateInterval> time = markedHoldTime(event))
            co_return FoundHold(WrittenHold{event.id, *time});
    co_return FoundHold(std::nullopt);
}

} // namespace

bool day::canHold(const AppModel& model, const Loop& loop) {
    if (loop.status != Loop::Status::open || loop.isDemo || loop.hold)
        return false;
    const auto& accounts = sourcesState(model).googleAccounts();
    // One account with an address is enough. With no accounts none_of is true, so the card is
    // refused.
    if (std::none_of(accounts.begin(), accounts.end(), [](const GoogleAccount& a) { return a.email.has_value(); }))
        return false;
    // Without a default case, compilers can warn when a new kind is missing here. The return after
    // the switch covers a value that matches no case.
    switch (loop.kind) {
    case Loop::Kind::reply:
    case Loop::Kind::promise:
    case Loop::Kind::handoff:
        return true;
    case Loop::Kind::review:
        return loop.source != Loop::Source::calendar;
    case Loop::Kind::followUp:
    case Loop::Kind::approval:
    case Loop::Kind::question:
    case Loop::Kind::waiting:
    case Loop::Kind::recap:
    case Loop::Kind::reminder:
        return false;
    }
    return false;
}

// Works in quarter hours of 900 seconds: 20 minutes make 2 quarters and 1800 seconds, while 90
// minutes make 6, cut to 4, so 3600.
double day::holdLength(double minutes) {
    const double quarters = std::ceil(minutes / 15);
    // Written as a negated comparison so that NaN lands here too, together with zero, negative
    // estimates and anything up to 15 minutes.
    if (!(quarters > 1))
        return 900;
    return std::min(quarters, 4.0) * 900;
}

QCoro::Task<> day::previewHold(ModelPointer model, QString id, std::optional<Timestamp> after) {
    if (!model)
        co_return;
    const Loop* card = findLoop(*model, id);
    if (!card || !canHold(*model, *card))
        co_return;
    const std::vector<GoogleAccount>& accounts = sourcesState(*model).googleAccounts();
    std::optional<QString> address;
    // The account the card belongs to is preferred. The loop below falls back to the first account
    // in the list that has an address.
    if (const GoogleAccount* own = googleAccountOf(accounts, *card); own && own->email)
        address = own->email;
    for (auto a = accounts.begin(); !address && a != accounts.end(); ++a)
        address = a->email;
    if (!address)
        co_return;
    const double length = holdLength(card->estimatedMinutes());
    // Set before the wait, as this makes the preview belong to the card: the check after the wait
    // looks for this id.
    setHoldPreviewState(*model, id, HoldPreview::State::finding());

    // The model may be gone or changed after this wait, so `card` and `accounts` must not be used
    // below it. The length and the address were worked out beforehand for that reason.
    const std::optional<std::vector<DateInterval>> busy = co_await loadBusyTimes(*model);
    if (!model || !holdPreviewIsFor(*model, id))
        co_return;
    if (!busy) {
        setHoldPreviewState(*model, id, HoldPreview::State::failed(kBusyUnread));
        co_return;
    }
    const Timestamp now = coreState(*model).exactNow;
    // The clock is read after the wait, so loading time doesn't eat into the five minutes' notice.
    // At 10:00 the search starts at 10:05, or at 10:30 when `after` says so; an `after` already
    // past has no effect.
    const Timestamp from = std::max(after.value_or(now), now + 300);
    const Preferences& prefs = coreState(*model).prefs();
    // The day's bounds are passed as minutes after midnight, so 8:30 becomes 510.
    const std::optional<DateInterval> slot =
        findFreeSlot(*busy, from, int(prefs.morningHour * 60 + prefs.morningMinute),
                     int(prefs.shutdownHour * 60 + prefs.shutdownMinute), Calendar::current(), length);
    // The address travels with the slot, so confirmHold writes to the account chosen here.
    setHoldPreviewState(*model, id, slot ? HoldPreview::State::slot(*slot, *address) : HoldPreview::State::noTime());
}

QCoro::Task<> day::confirmHold(ModelPointer model) {
    if (!model || !dayState(*model).holdPreview()) co_return;
    const HoldPreview preview = *dayState(*model).holdPreview();
    // The state turns to adding further down, before the first wait, so a second call during the
    // write stops here instead of inserting again.
    if (preview.state.kind != HoldPreview::State::Kind::slot || !preview.state.interval || !preview.state.account)
        co_return;
    const QString id = preview.loopID;
    const DateInterval slot = *preview.state.interval;
    const QString address = *preview.state.account;
    const Loop* found = findLoop(*model, id);
    if (!found || found->status != Loop::Status::open)
        co_return;
    const GoogleAccount* account = googleAccountNamed(sourcesState(*model).googleAccounts(), address);
    if (!account)
        co_return;
    // A copy, because the list behind `found` may change during the waits below.
    const Loop card = *found;
    const QString title = holdTitle(card);
    setHoldPreviewState(*model, id, HoldPreview::State::adding());
    const std::shared_ptr<CalendarClient> client = calendarClient(*model, *account);

    // An earlier insert for this card whose answer was lost, here or before
    // a restart, may have been written after all: it is looked for before
    // anything is written again.
    std::optional<WrittenHold> written;
    if (const auto unclear = dayState(*model).holdsMaybeWritten.find(id);
        unclear != dayState(*model).holdsMaybeWritten.end()) {
        // The window is the slot recorded with the earlier insert, not the one offered now: if
        // 9:00 was tried and 11:00 is offered, the look is at 9:00.
        const FoundHold earlier = co_await findMarkedHold(client, id, unclear->second);
        if (!model)
            co_return;
        // A look that fails in any way settles nothing: the record stays,
        // and nothing is written until a look succeeds.
        if (!earlier) {
            if (holdPreviewIsFor(*model, id))
                setHoldPreviewState(*model, id, HoldPreview::State::failed(mayBeHeldText()));
            co_return;
        }
        // Both answers of a successful look clear the record. A found event skips the insert
        // below, and the card gets that event's time instead of the offered slot.
        written = *earlier;
        dayState(*model).holdsMaybeWritten.erase(id);
        scheduleSave(*model);
    }
    if (!written) {
        // On disk before the insert leaves: an insert cut off by the app's
        // end is looked for after the restart.
        dayState(*model).holdsMaybeWritten[id] = slot;
        saveBeforeCalendarWrite(*model);
        const auto inserted = co_await client->placeHold(title, holdDescription(card), slot.start, slot.end(), id);
        if (!model)
            co_return;
        // `settled` means it is known whether the event exists, and `unchecked` that the look
        // after an unclear insert failed. An insert that was surely not sent stays settled with
        // nothing written.
        bool settled = true;
        bool unchecked = false;
        if (inserted) {
            written = WrittenHold{*inserted, slot};
        } else if (!errorMeansNotSent(inserted.error())) {
            // No answer, a 5xx, or a 2xx that can't be read: it may be there.
            const FoundHold after = co_await findMarkedHold(client, id, slot);
            if (!model)
                co_return;
            // The outer test asks whether the look succeeded, the inner one whether it found an
            // event. Finding nothing leaves the insert unsettled, so the record stays and the next
            // try looks again.
            if (after && *after)
                written = **after;
            else
                settled = false;
            unchecked = !after;
        }
        if (settled) {
            dayState(*model).holdsMaybeWritten.erase(id);
            scheduleSave(*model);
        }
        // Reached with nothing written only when the insert failed, so reading inserted.error() is
        // valid here.
        if (!written) {
            if (holdPreviewIsFor(*model, id))
                setHoldPreviewState(*model, id,
                                    HoldPreview::State::failed(unchecked ? mayBeHeldText()
                                                                         : holdErrorText(inserted.error())));
            co_return;
        }
    }

    // Built from the written slot rather than the offered one, as the two can differ after a lost
    // answer.
    const HoldRef hold{written->eventID, address, written->slot.start, written->slot.end()};
    noteNewHeldTime(*model, address, HeldTime{hold.eventID, title, hold.start, hold.end, id, false});
    rebuildHeldTimes(*model);
    if (holdPreviewIsFor(*model, id)) dayState(*model).setHoldPreview(std::nullopt);
    // Looked up afresh, since the card may have closed or vanished during the waits. In that case
    // it never received the hold, which is why takeHoldOff is handed it directly.
    const Loop* still = findLoop(*model, id);
    if (!still || still->status != Loop::Status::open) {
        // The card closed while its event was written: the event goes again.
        co_await takeHoldOff(model, hold, std::nullopt);
        co_return;
    }
    changeLoop(*model, id, [&](Loop& loop) { loop.hold = hold; });
    const Timestamp at = coreState(*model).exactNow;
    Toast toast = Toast::plain(
        QStringLiteral("Held on your calendar: ") + slotLabel(written->slot, at, Calendar::current()), at);
    // Carries the card's id, so that Undo can tell whose hold to remove.
    toast.undoHold = id;
    showToast(*model, std::move(toast));
}

} // namespace brx
