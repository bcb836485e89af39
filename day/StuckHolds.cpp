/*
 * Remembers calendar holds that could not be removed, and decides when each is tried again and
 * when the user is told. The records live in the day state and are matched by event id and account
 * together. noteHoldStillOut moves a record from counting tries to given up, and
 * retryHoldsStillOut reads that same state to pick the records it hands to releaseHold. A record
 * that has given up stays on the list, so it can still be retried, until it is forgotten or its
 * time is over.
 */
#include "day/StuckHolds.h"

#include "day/CalendarHolds.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "ui/Notifier.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>
#include <vector>

namespace brx {

namespace {

const QString kStuckHoldRetrying = QStringLiteral("Couldn't take a hold off your calendar. Brenvix will try again.");

bool stuckHoldIs(const HoldStillOut& record, const QString& eventID, const QString& account) {
    return record.eventID == eventID && record.account == account;
}

// The record may be tried now: it still counts tries, or a day has passed
// since the system gave up.
bool stuckHoldDue(const HoldStillOut& record, Timestamp now) {
    return !record.gaveUpAt || now - *record.gaveUpAt >= day::kStuckHoldRetryGap;
}

} // namespace

// An error that is no HTTP answer gives false, as does a status outside 400 to 499: a 404 gives
// true, a 503 false. A 403 is decided by its body, lowercased first so that both rateLimitExceeded
// and userRateLimitExceeded match.
bool day::isPermanentHoldFailure(const RequestError& error) {
    const APIError* api = std::get_if<APIError>(&error);
    if (!api || api->kind != APIError::Kind::http || api->status < 400 || api->status > 499)
        return false;
    if (api->status == 401 || api->status == 408 || api->status == 429)
        return false;
    if (api->status == 403) {
        const QString body = lowercased(api->body);
        if (body.contains(u"ratelimitexceeded") || body.contains(u"quotaexceeded"))
            return false;
    }
    return true;
}

// An end at kDistantFuture is stored as no end, so the retry pass does not drop such a hold by
// time. No save is scheduled here; that is left to the caller.
std::size_t day::addHoldStillOut(AppModel& model, const HoldRef& hold) {
    HoldStillOut record;
    record.eventID = hold.eventID;
    record.account = hold.account;
    record.tries = 0;
    if (hold.end < kDistantFuture)
        record.end = hold.end;
    std::size_t at = 0;
    dayState(model).mutateHoldsToRelease([&](std::vector<HoldStillOut>& records) {
        records.push_back(std::move(record));
        at = records.size() - 1;
    });
    return at;
}

void day::noteHoldStillOut(AppModel& model, const HoldRef& hold, const std::optional<QString>& title, bool counts) {
    const std::vector<HoldStillOut>& records = dayState(model).holdsToRelease();
    const auto found = std::ranges::find_if(
        records, [&](const HoldStillOut& r) { return stuckHoldIs(r, hold.eventID, hold.account); });
    // A position is kept instead of the iterator, since adding a record can move the vector's
    // storage.
    const std::size_t at = found != records.end() ? std::size_t(found - records.begin()) : addHoldStillOut(model, hold);

    const Timestamp now = coreState(model).exactNow;
    HoldStillOut record = dayState(model).holdsToRelease()[at];
    bool retrying = false;
    bool gaveUp = false;
    if (!record.title)
        record.title = title;
    // With a limit of 8, a record at 6 tries goes to 7 and raises the retry notice; one at 7 goes
    // to 8, gets its give-up time and leads to the request to delete by hand. An uncounted failure
    // changes neither the tries nor the notices.
    if (!record.gaveUpAt) {
        if (counts) {
            record.tries += 1;
            if (record.tries < kHoldTriesBeforeGivingUp) {
                retrying = true;
            } else {
                record.gaveUpAt = now;
                gaveUp = true;
            }
        }
    } else if (now - *record.gaveUpAt >= kStuckHoldRetryGap) {
        // Restarts the gap, so stuckHoldDue holds the record back for another day. A failure
        // sooner than that leaves the time alone, or frequent failures would keep pushing the next
        // try away.
        record.gaveUpAt = now;
    }
    dayState(model).mutateHoldsToRelease([&](std::vector<HoldStillOut>& list) { list[at] = record; });
    if (retrying) recordProblem(model, kStuckHoldRetrying, ErrorSource::google(hold.account));
    if (gaveUp)
        notifyHoldStuck(model, record);
    scheduleSave(model);
}

void day::forgetHoldStillOut(AppModel& model, const HoldRef& hold) {
    const auto& records = dayState(model).holdsToRelease();
    // Looking first spares a change of the day state and a save when no record matches.
    if (std::ranges::none_of(records, [&](const HoldStillOut& r) { return stuckHoldIs(r, hold.eventID, hold.account); }))
        return;
    dayState(model).mutateHoldsToRelease([&](std::vector<HoldStillOut>& list) {
        std::erase_if(list, [&](const HoldStillOut& r) { return stuckHoldIs(r, hold.eventID, hold.account); });
    });
    scheduleSave(model);
}

// The account is taken by value because the coroutine still reads it after being suspended, when a
// caller's string might be gone.
QCoro::Task<> day::retryHoldsStillOut(ModelPointer model, QString account) {
    if (!model)
        co_return;
    // 1. Holds whose time is over are let go without a call.
    const Timestamp now = coreState(*model).exactNow;
    // A record without an end is never over by this test; it leaves the list only by being
    // forgotten.
    const auto over = [&](const HoldStillOut& r) { return r.account == account && r.end && *r.end <= now; };
    if (std::ranges::any_of(dayState(*model).holdsToRelease(), over)) {
        dayState(*model).mutateHoldsToRelease(
            [&](std::vector<HoldStillOut>& list) { std::erase_if(list, over); });
        scheduleSave(*model);
    }
    // 2. The list as it is now, one hold after the other.
    const std::vector<HoldStillOut> walk = dayState(*model).holdsToRelease();
    // The walk goes over a copy, because the model's list may change while releaseHold is awaited,
    // which would break a loop over the list itself.
    for (const HoldStillOut& record : walk) {
        if (record.account != account || !stuckHoldDue(record, coreState(*model).exactNow)) continue;
        const HoldRef hold{record.eventID, record.account, kDistantFuture, record.end.value_or(kDistantFuture)};
        co_await releaseHold(model, hold, record.title);
        // The model can be destroyed during the wait, so the pointer is checked again before its
        // next use.
        if (!model)
            co_return;
    }
    // 3. What is still counting keeps the notice up.
    if (std::ranges::any_of(dayState(*model).holdsToRelease(), [&](const HoldStillOut& r) {
            // Records with no counted try are left out, so failures that did not count do not
            // raise the notice.
            return r.account == account && !r.gaveUpAt && r.tries > 0;
        }))
        recordProblem(*model, kStuckHoldRetrying, ErrorSource::google(account));
}

void day::notifyHoldStuck(AppModel& model, const HoldStillOut& record) {
    const QString name = record.title ? QStringLiteral("the hold \u201C") + *record.title + QStringLiteral("\u201D")
                                      : QStringLiteral("a hold");
    const QString text = QStringLiteral("Brenvix couldn't take ") + name +
                         QStringLiteral(" off your calendar. Delete it in Google Calendar.");
    // Recorded before the notifier is looked at, so the problem is noted even when there is no
    // notifier.
    recordProblemWithoutSource(model, text);
    const std::shared_ptr<Notifier>& notifier = listState(model).notifier;
    if (!notifier)
        return;
    // The notifier leaves out a kind the user muted.
    notifier->post(QStringLiteral("hold-stuck:") + record.eventID, {},
                   QStringLiteral("Couldn't take a hold off your calendar"), text, Notifier::Weight::news,
                   NotifierKind::heldTime, std::nullopt);
}

} // namespace brx
