#include "day/StanceSwaps.h"

#include "model/AppModel.h"
#include "model/CoreState.h"

#include "ai/StanceReadYes.h"
#include "list/LoopChanges.h"

#include <QLocale>
#include <QTimeZone>

namespace brx {

namespace {

// The card's current stance when the card is open.
std::optional<Stance> openCardStance(const AppModel& model, const QString& id) {
    const Loop* card = model.findLoop(id);
    if (!card || card->status != LoopStatus::open)
        return std::nullopt;
    return currentStance(*card);
}

} // namespace

void day::holdInstead(AppModel& model, const QString& id) {
    const std::optional<Stance> stance = openCardStance(model, id);
    if (!stance || !stance->commits)
        return;
    const QString day = Stance::comeBackDay(model.core().exactNow, QTimeZone::systemTimeZone(), QLocale());
    list::editDraftToHold(model, id, Stance::holdReply(stance->draft, day), day);
    model.showToast(Toast::plain(QStringLiteral("Holding instead"), model.core().exactNow));
}

void day::sayYesInstead(AppModel& model, const QString& id) {
    const std::optional<Stance> stance = openCardStance(model, id);
    if (!stance || !stance->yes)
        return;
    list::editDraftWithStance(model, id, *stance->yes);
    model.showToast(Toast::plain(QStringLiteral("Saying yes instead"), model.core().exactNow));
}

} // namespace brx
