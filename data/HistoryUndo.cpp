#include "data/HistoryUndo.h"

#include "data/ActivityLog.h"
#include "model/Interactions.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

#include <algorithm>

namespace brx {

void data::forgetActivity(AppModel& model, const TextList& ids) {
    if (ids.empty())
        return;
    std::vector<Activity> entries = model.list().activity();
    const auto logged = [&](const Activity& a) { return std::find(ids.begin(), ids.end(), a.id) != ids.end(); };
    if (std::erase_if(entries, logged) == 0)
        return;
    data::replaceActivity(model, std::move(entries));
}

void data::undoBringBack(AppModel& model, const BroughtBack& back) {
    const Timestamp now = model.core().exactNow;
    std::optional<Loop> closed;
    if (back.closed) {
        closed = *back.closed;
        closed->closedAt = now;
    }
    model.core().mutateLoops([&](std::vector<Loop>& list) {
        const auto it = std::find_if(list.begin(), list.end(), [&](const Loop& l) { return l.id == back.id; });
        if (!closed) {
            if (it != list.end())
                list.erase(it);
        } else if (it != list.end()) {
            *it = *closed;
        } else {
            list.push_back(*closed);
        }
    });
    if (model.core().focusedLoopID() == back.id)
        model.core().setFocusedLoopID(std::nullopt);
    model.scheduleSave();
    if (!back.taught.empty()) {
        std::vector<Interaction> entries = model.list().interactions();
        entries.insert(entries.end(), back.taught.begin(), back.taught.end());
        list::storeInteractions(model, std::move(entries));
    }
}

} // namespace brx
