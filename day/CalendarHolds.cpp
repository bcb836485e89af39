#include "day/CalendarHolds.h"

#include "day/HeldTimes.h"
#include "day/HoldTexts.h"
#include "day/StuckHolds.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/CalendarClient.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/Toast.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

namespace brx {

namespace {

Toast holdTakenOffToast(Timestamp now) { return Toast::plain(QStringLiteral("Hold taken off your calendar"), now); }

// The event is gone already: a refusal with 404 or 410.
bool holdEventGone(const RequestError& error) {
    const APIError* api = std::get_if<APIError>(&error);
    return api && api->kind == APIError::Kind::http && (api->status == 404 || api->status == 410);
}

// The calendar of the hold's account; none when no connected account has its
// address, which is noted as a stuck hold without counting as a try.
std::shared_ptr<CalendarClient> holdCalendar(AppModel& model, const HoldRef& hold, const std::optional<QString>& title) {
    const GoogleAccount* account = googleAccountNamed(sourcesState(model).googleAccounts(), hold.account);
    if (!account) {
        day::noteHoldStillOut(model, hold, title, /*counts=*/false);
        return nullptr;
    }
    return calendarClient(model, *account);
}

} // namespace

QCoro::Task<> day::removeHold(ModelPointer model, QString id, bool announce) {
    if (!model) co_return;
    const Loop* card = findLoop(*model, id);
    if (!card || !card->hold) co_return;
    const HoldRef hold = *card->hold;
    list::dropLoopHold(*model, id);
    co_await takeHoldOff(model, hold, std::nullopt);
    if (model && announce) showToast(*model, holdTakenOffToast(coreState(*model).exactNow));
}

QCoro::Task<> day::takeHoldOff(ModelPointer model, HoldRef hold, std::optional<QString> title) {
    if (!model) co_return;
    dropHeldTime(*model, hold);
    const std::shared_ptr<CalendarClient> client = holdCalendar(*model, hold, title);
    if (!client) co_return;
    // The client counts an event already gone (404, 410) as deleted.
    const auto deleted = co_await client->deleteEvent(hold.eventID);
    if (!model) co_return;
    if (deleted)
        forgetHoldStillOut(*model, hold);
    else
        // A delete whose answer was lost and could not be checked is a
        // failure on the way: tried again, uncounted, until the event is
        // seen gone.
        noteHoldStillOut(*model, hold, title, isPermanentHoldFailure(deleted.error().error));
}

QCoro::Task<> day::releaseHold(ModelPointer model, HoldRef hold, std::optional<QString> title) {
    if (!model) co_return;
    const std::shared_ptr<CalendarClient> client = holdCalendar(*model, hold, title);
    if (!client) co_return;
    const auto meeting = co_await client->hasGuestsOrCall(hold.eventID);
    if (!model) co_return;
    if (meeting && *meeting) {
        // The user turned the hold into a meeting: the event stays.
        forgetHoldStillOut(*model, hold);
        co_return;
    }
    if (meeting || holdEventGone(meeting.error())) {
        co_await takeHoldOff(model, std::move(hold), std::move(title));
        co_return;
    }
    noteHoldStillOut(*model, hold, title, isPermanentHoldFailure(meeting.error()));
}

std::optional<HoldRef> day::releaseHoldOnClose(AppModel& model, const Loop& loop) {
    if (!loop.hold || !(loop.hold->start > coreState(model).exactNow)) return std::nullopt;
    const HoldRef hold = *loop.hold;
    handOff(day::releaseHold(ModelPointer(&model), hold, day::holdTitle(loop)), "releasing a hold");
    return hold;
}

} // namespace brx
