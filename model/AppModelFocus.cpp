#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

#include "service/ListSourceIncludes.h"

#include <algorithm>

namespace brx {

void AppModel::focusLoop(const QString& given) {
    // A promise shown inside its meeting's recap card is focused as that card.
    QString id = given;
    if (const Loop* found = findLoop(given)) {
        if (const std::optional<Loop> recap = recapCard(*found))
            id = recap->id;
    }
    if (isPlanDue())
        markPlanStarted();
    const std::vector<Loop> team = teamInboxCards();
    if (std::any_of(team.begin(), team.end(), [&](const Loop& l) { return l.id == id; }))
        list().setTeamInboxOpen(true);
    if (core().editingLoopID() != id)
        core().setEditingLoopID(std::nullopt);
    core().setFocusedLoopID(id);
    list().setShownLoopID(std::nullopt);
    reportCardOpened(id);
    // The focused item must not be hidden by the source filter.
    if (const std::optional<ListSource> source = list().listSource()) {
        const Loop* item = findLoop(id);
        if (item && !listSourceIncludes(*source, *item))
            list().setListSource(std::nullopt);
    }
}

void AppModel::moveFocus(qint64 step, const std::optional<std::vector<Loop>>& given) {
    // The first arrow key of a day whose plan is due starts the plan.
    if (isPlanDue()) {
        markPlanStarted();
        return;
    }
    const std::vector<Loop> shown = listLoops();
    const std::vector<Loop> list = given ? *given : loopsInChosenSource(shown);
    if (list.empty())
        return;
    core().setEditingLoopID(std::nullopt);
    this->list().setShownLoopID(std::nullopt);

    // The focused item counts only when it is in the shown list and in `list`.
    std::optional<qint64> at;
    if (const std::optional<QString> focused = core().focusedLoopID()) {
        const auto current = std::find_if(shown.begin(), shown.end(), [&](const Loop& l) { return l.id == *focused; });
        if (current != shown.end()) {
            const auto inList =
                std::find_if(list.begin(), list.end(), [&](const Loop& l) { return l.id == current->id; });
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
    core().setFocusedLoopID(list[std::size_t(target)].id);
}

} // namespace brx
