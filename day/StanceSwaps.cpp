#include "day/StanceSwaps.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/Stance.h"

#include "ai/StanceReadYes.h"
#include "model/ModelLoopChanges.h"

#include <QLocale>
#include <QTimeZone>
#include <optional>
#include <utility>

namespace brx {

namespace {

// The open card `id` and its current stance; none when the card is missing,
// not open or its draft has no stance.
std::optional<std::pair<Loop, Stance>> openCardStance(const AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    if (!card || card->status != LoopStatus::open)
        return std::nullopt;
    std::optional<Stance> stance = currentStance(*card);
    if (!stance)
        return std::nullopt;
    return std::pair{*card, std::move(*stance)};
}

// The swap's toast, whose Undo puts back the card as it was before it.
void showSwapToast(AppModel& model, const QString& text, Loop before) {
    Toast toast = Toast::plain(text, coreState(model).exactNow);
    toast.undo = std::move(before);
    coreState(model).setToast(std::move(toast));
}

} // namespace

void day::holdInstead(AppModel& model, const QString& id) {
    std::optional<std::pair<Loop, Stance>> found = openCardStance(model, id);
    if (!found || !found->first.draft || !found->second.commits)
        return;
    const QString day =
        Stance::comeBackDay(coreState(model).exactNow, QTimeZone::systemTimeZone(), QLocale());
    list::editDraftToHold(model, id, Stance::holdReply(*found->first.draft, day), day);
    showSwapToast(model, QStringLiteral("Holding instead"), std::move(found->first));
}

void day::sayYesInstead(AppModel& model, const QString& id) {
    std::optional<std::pair<Loop, Stance>> found = openCardStance(model, id);
    if (!found || !found->second.yes)
        return;
    list::editDraftWithStance(model, id, *found->second.yes);
    showSwapToast(model, QStringLiteral("Saying yes instead"), std::move(found->first));
}

} // namespace brx
