#include "data/Focus.h"
#include "data/ListSource.h"

#include "data/CardReports.h"
#include "model/ListSourceIncludes.h"
#include "model/records/Moment.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/records/TeamInbox.h"

#include <algorithm>

namespace brx {

void list::focusLoop(AppModel& model, const QString& given) {
    // A promise shown inside its meeting's recap card is focused as that card.
    QString id = given;
    if (const Loop* found = model.findLoop(given)) {
        if (const std::optional<Loop> recap = list::recapCard(model, *found))
            id = recap->id;
    }
    if (model.isPlanDue())
        model.markPlanStarted();
    const std::vector<Loop> team = triage::teamInboxCards(model);
    if (std::any_of(team.begin(), team.end(), [&](const Loop& l) { return l.id == id; }))
        model.list().setTeamInboxOpen(true);
    if (model.core().editingLoopID() != id)
        model.core().setEditingLoopID(std::nullopt);
    model.core().setFocusedLoopID(id);
    model.list().setShownLoopID(std::nullopt);
    data::reportCardOpened(model, id);
    // The focused item must not be hidden by the source filter.
    if (const std::optional<ListSource> source = model.list().listSource()) {
        const Loop* item = model.findLoop(id);
        if (item && !listSourceIncludes(*source, *item))
            model.list().setListSource(std::nullopt);
    }
}

void list::moveFocus(AppModel& model, qint64 step, const std::optional<std::vector<Loop>>& given) {
    // The first arrow key of a day whose plan is due starts the plan.
    if (model.isPlanDue()) {
        model.markPlanStarted();
        return;
    }
    // The ids of the shown list and of the list the focus moves in, taken
    // before the changes below.
    std::vector<QString> shown;
    std::vector<QString> list;
    for (const Loop* l : model.shownLoops()) {
        shown.push_back(l->id);
        if (!given && data::inChosenSource(model, *l))
            list.push_back(l->id);
    }
    if (given)
        for (const Loop& l : *given)
            list.push_back(l.id);
    if (list.empty())
        return;
    model.core().setEditingLoopID(std::nullopt);
    model.list().setShownLoopID(std::nullopt);

    // The focused item counts only when it is in the shown list and in `list`.
    std::optional<qint64> at;
    if (const std::optional<QString> focused = model.core().focusedLoopID()) {
        if (std::find(shown.begin(), shown.end(), *focused) != shown.end()) {
            const auto inList = std::find(list.begin(), list.end(), *focused);
            if (inList != list.end())
                at = qint64(inList - list.begin());
        }
    }
    const qint64 last = qint64(list.size()) - 1;
    qint64 target = 0;
    if (at)
        target = std::clamp(*at + std::clamp(step, -last, last), qint64(0), last);
    else
        target = step < 1 ? last : 0;
    model.core().setFocusedLoopID(list[std::size_t(target)]);
}

} // namespace brx
