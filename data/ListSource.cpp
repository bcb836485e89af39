#include "data/ListSource.h"

#include "data/TrackUsage.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/ListSourceIncludes.h"
#include "model/Loop.h"
#include "model/records/Moment.h"
#include "state/Preferences.h"

#include <algorithm>
#include <iterator>

namespace brx {

namespace {

// The source that narrows the list now, if any.
std::optional<ListSource> narrowingSource(const AppModel& model) {
    if (!list::usesGlassSea(model) || !model.core().prefs().oneList)
        return std::nullopt;
    return model.list().listSource();
}

} // namespace

bool data::inChosenSource(const AppModel& model, const Loop& loop) {
    const std::optional<ListSource> source = narrowingSource(model);
    return !source || listSourceIncludes(*source, loop);
}

std::vector<Loop> data::loopsInChosenSource(const AppModel& model, const std::vector<Loop>& loops) {
    const std::optional<ListSource> source = narrowingSource(model);
    if (!source)
        return loops;
    std::vector<Loop> out;
    std::ranges::copy_if(loops, std::back_inserter(out), [&](const Loop& l) { return listSourceIncludes(*source, l); });
    return out;
}

int data::needsYouCount(AppModel& model, ListSource source) {
    const std::vector<Loop>& needs = model.needsYou();
    return int(std::ranges::count_if(needs, [source](const Loop& l) { return listSourceIncludes(source, l); }));
}

bool data::needsSetUp(AppModel& model, ListSource source) {
    switch (source) {
    case ListSource::email: return model.sources().googleAccounts().empty();
    case ListSource::meetings: return !model.core().prefs().meetingNotes && !model.day().granolaConnected();
    case ListSource::agents:
        return list::agentCardsNow(model).empty() &&
               std::ranges::find(model.core().prefs().productsSeen, QStringLiteral("agents")) ==
                   model.core().prefs().productsSeen.end();
    case ListSource::slack:
    case ListSource::linear:
    case ListSource::github: return false;
    }
    return false;
}

data::SourceChipLists data::sourceChipLists(AppModel& model) {
    SourceChipLists lists;
    const std::optional<ListSource> chosen = model.list().listSource();
    for (ListSource source : kAllListSources) {
        if (source == ListSource::meetings)
            continue;
        if (needsYouCount(model, source) > 0 || chosen == source)
            lists.shown.push_back(source);
        else if (needsSetUp(model, source))
            lists.toSetUp.push_back(source);
    }
    return lists;
}

void data::chooseListSource(AppModel& model, std::optional<ListSource> source) {
    const std::optional<ListSource> chosen =
        source && model.list().listSource() == source ? std::nullopt : source;
    model.list().setListSource(chosen);
    if (chosen) {
        if (const std::optional<QString> focused = model.core().focusedLoopID()) {
            const std::vector<Loop> shown = model.listLoops();
            const auto at = std::ranges::find(shown, *focused, &Loop::id);
            if (at != shown.end() && !listSourceIncludes(*chosen, *at))
                model.core().setFocusedLoopID(std::nullopt);
        }
    }
    if (source)
        trackUsage(model, QStringLiteral("list_source_picked"), {{QStringLiteral("source"), enumText(*source)}});
}

} // namespace brx
