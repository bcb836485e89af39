#include "data/Focus.h"
#include "data/ListSource.h"

#include "data/CardReports.h"
#include "model/CoreState.h"
#include "model/ListSourceIncludes.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/Moment.h"
#include "model/records/TeamInbox.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

void list::focusLoop(AppModel& model, const QString& given) {
    // A promise shown inside its meeting's recap card is focused as that card.
    QString id = given;
    if (const Loop* found = findLoop(model, given)) {
        if (const std::optional<Loop> recap = list::recapCard(model, *found))
            id = recap->id;
    }
    if (isPlanDue(model)) markPlanStarted(model);
    const std::vector<Loop> team = triage::teamInboxCards(model);
    if (std::any_of(team.begin(), team.end(), [&](const Loop& l) { return l.id == id; }))
        listState(model).setTeamInboxOpen(true);
    if (coreState(model).editingLoopID() != id) coreState(model).setEditingLoopID(std::nullopt);
    coreState(model).setFocusedLoopID(id);
    listState(model).setShownLoopID(std::nullopt);
    data::reportCardOpened(model, id);
    // The focused item must not be hidden by the source filter.
    if (const std::optional<ListSource> source = listState(model).listSource()) {
        const Loop* item = findLoop(model, id);
        if (item && !listSourceIncludes(*source, *item)) listState(model).setListSource(std::nullopt);
    }
}

void list::moveFocus(AppModel& model, qint64 step, const std::optional<std::vector<Loop>>& given) {
    // The first arrow key of a day whose plan is due starts the plan.
    if (isPlanDue(model)) {
        markPlanStarted(model);
        return;
    }
    // The ids of the shown list and of the list the focus moves in, taken
    // before the changes below.
    std::vector<QString> shown;
    std::vector<QString> list;
    for (const Loop* l : shownLoops(model)) {
        shown.push_back(l->id);
        if (!given && data::inChosenSource(model, *l))
            list.push_back(l->id);
    }
    if (given)
        for (const Loop& l : *given)
            list.push_back(l.id);
    if (list.empty())
        return;
    coreState(model).setEditingLoopID(std::nullopt);
    listState(model).setShownLoopID(std::nullopt);

    // The focused item counts only when it is in the shown list and in `list`.
    std::optional<qint64> at;
    if (const std::optional<QString> focused = coreState(model).focusedLoopID()) {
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
    coreState(model).setFocusedLoopID(list[std::size_t(target)]);
}

} // namespace brx
