#include "day/CalendarHolds.h"

#include "list/LoopChanges.h"
#include "model/AppModel.h"
#include "model/CoreState.h"

namespace brx {

namespace {

Toast holdTakenOffToast(Timestamp now) { return Toast::plain(QStringLiteral("Hold taken off your calendar"), now); }

} // namespace

QCoro::Task<> day::takeOffCardHold(QPointer<AppModel> model, QString id, bool announce) {
    if (!model) co_return;
    const Loop* card = model->findLoop(id);
    if (!card || !card->hold) co_return;
    const HoldRef hold = *card->hold;
    list::dropLoopHold(*model, id);
    co_await takeOffHold(model, hold);
    if (model && announce) model->showToast(holdTakenOffToast(model->core().exactNow));
}

} // namespace brx
