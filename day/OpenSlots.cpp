/*
 * Finds an offered time in an untouched draft that the calendar has since filled, and has such a
 * draft written again. The check only reads the model. The rewrite is a coroutine: it marks the
 * card as being drafted, waits for the new text, then looks the card up afresh and stores the
 * result only if the card still matches the copy taken before the wait.
 */
#include "day/OpenSlots.h"

#include "ai/AIClients.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/records/BusyBlock.h"
#include "model/records/DraftResult.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "triage/DraftReply.h"
#include "ai/AIPause.h"

#include <QLoggingCategory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcOpenSlots, "brenvix.day")
} // namespace

std::optional<DateInterval> day::takenOfferedSlot(const AppModel& model, const Loop& loop) {
    if (!loop.draft || trimmedText(*loop.draft).isEmpty() || loop.draftEditedAt || !loop.offeredSlots)
        return std::nullopt;
    // Four sources are pooled into one list. A meeting found in both meeting lists does no harm,
    // since one overlap is enough to return.
    std::vector<std::pair<Timestamp, Timestamp>> busy;
    for (const Meeting& m : dayState(model).weekMeetings())
        busy.emplace_back(m.start, m.end);
    for (const Meeting& m : coreState(model).meetings())
        busy.emplace_back(m.start, m.end);
    for (const HeldTime& h : dayState(model).heldTimes())
        busy.emplace_back(h.start, h.end);
    for (const BusyBlock& b : dayState(model).busyBlocks())
        busy.emplace_back(b.start, b.end);
    const Timestamp now = coreState(model).exactNow;
    for (const DateInterval& offered : *loop.offeredSlots) {
        // A slot that starts exactly now or is already under way is skipped.
        if (!(offered.start > now))
            continue;
        // Both tests are strict. For an offer of 10:00 to 11:00, a meeting from 10:30 to 12:00
        // overlaps, while one that starts at 11:00 or ends at 10:00 does not.
        for (const auto& [start, end] : busy)
            if (start < offered.end() && end > offered.start)
                return offered;
    }
    return std::nullopt;
}

QCoro::Task<> day::rewriteWithFreeTimes(ModelPointer model, QString id) {
    if (!model)
        co_return;
    qCInfo(lcOpenSlots).noquote() << "drafting again with new times:" << id;
    std::optional<Drafter> drafter = ai::drafter(*model);
    // No co_await lies between this test and the insert below, so a second call for the same card
    // finds the id and stops.
    if (!drafter || listState(*model).draftingLoopIDs().contains(id)) co_return;
    const Loop* found = findLoop(*model, id);
    if (!found || found->status != LoopStatus::open)
        co_return;
    // Copied because `found` points into the model, where the card may change or go away during
    // the wait.
    const Loop kept = *found;
    listState(*model).mutateDraftingLoopIDs([&](TextSet& ids) { ids.insert(id); });
    std::expected<std::optional<DraftResult>, RequestError> written =
        co_await sending::draftReply(*model, kept, std::move(*drafter));
    if (!model)
        co_return;
    if (!written) {
        recordProblem(*model, ai::draftFailureText(written.error()),
                      ErrorSource{ErrorSource::Kind::ai, QString()});
    } else if (const Loop* now = findLoop(*model, id);
               // A card edited meanwhile (its recipients too, which leave
               // the text as it was) keeps the user's edit.
               now && now->status == LoopStatus::open && now->draft == kept.draft &&
               now->draftEditedAt == kept.draftEditedAt && written->has_value()) {
        // The first star opens the expected, the second the optional. An answer without a result
        // leaves the old draft in place.
        const DraftResult& result = **written;
        list::putOpenTimesDraft(*model, id, result.text, result.gist, result.stance, result.offered);
    }
    // Reached after success, failure and a dropped result alike, so the card can be drafted again.
    if (listState(*model).draftingLoopIDs().contains(id))
        listState(*model).mutateDraftingLoopIDs([&](TextSet& ids) { ids.erase(id); });
}

} // namespace brx
