/*
 * Narrows the list to one chosen source and works out the chips that switch between sources. The
 * choice is kept in the list state. Filtering reads it through narrowingSource, which can overrule
 * it, while the chips and chooseListSource work on the stored choice itself.
 */
#include "data/ListSource.h"

#include "data/TrackUsage.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListSourceIncludes.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "state/Preferences.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The source that narrows the list now, if any.
std::optional<ListSource> narrowingSource(const AppModel& model) {
    // The stored choice is not cleared when one of these conditions fails; it just has no effect
    // until both hold again.
    if (!list::usesGlassSea(model) || !coreState(model).prefs().oneList) return std::nullopt;
    return listState(model).listSource();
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
    const std::vector<Loop>& needs = needsYou(model);
    return int(std::ranges::count_if(needs, [source](const Loop& l) { return listSourceIncludes(source, l); }));
}

bool data::needsSetUp(AppModel& model, ListSource source) {
    switch (source) {
    case ListSource::email:
        return sourcesState(model).googleAccounts().empty();
    case ListSource::meetings:
        return !coreState(model).prefs().meetingNotes && !dayState(model).granolaConnected();
    case ListSource::agents:
        // One open agent card or one recorded visit is enough to end the set-up state, so both
        // have to be absent.
        return list::agentCardsNow(model).empty() &&
               std::ranges::find(coreState(model).prefs().productsSeen, QStringLiteral("agents")) ==
                   coreState(model).prefs().productsSeen.end();
    case ListSource::slack:
    case ListSource::linear:
    case ListSource::github: return false;
    }
    return false;
}

data::SourceChipLists data::sourceChipLists(AppModel& model) {
    SourceChipLists lists;
    const std::optional<ListSource> chosen = listState(model).listSource();
    for (ListSource source : kAllListSources) {
        if (source == ListSource::meetings)
            continue;
        // The chosen source keeps its chip at a count of zero; otherwise the filter would stay on
        // with no chip showing it. The order of the tests also keeps a source out of both lists at
        // once.
        if (needsYouCount(model, source) > 0 || chosen == source)
            lists.shown.push_back(source);
        else if (needsSetUp(model, source))
            lists.toSetUp.push_back(source);
    }
    return lists;
}

void data::chooseListSource(AppModel& model, std::optional<ListSource> source) {
    // With email chosen, picking email gives none and picking Slack gives Slack.
    const std::optional<ListSource> chosen =
        source && listState(model).listSource() == source ? std::nullopt : source;
    listState(model).setListSource(chosen);
    // Switching the filter off skips this, and a focused id that listLoops does not hold keeps its
    // focus.
    if (chosen) {
        if (const std::optional<QString> focused = coreState(model).focusedLoopID()) {
            const std::vector<Loop> shown = listLoops(model);
            const auto at = std::ranges::find(shown, *focused, &Loop::id);
            if (at != shown.end() && !listSourceIncludes(*chosen, *at))
                coreState(model).setFocusedLoopID(std::nullopt);
        }
    }
    // Tests the argument, not `chosen`, which is empty after a switch-off that still has to be
    // recorded.
    if (source)
        trackUsage(model, QStringLiteral("list_source_picked"), {{QStringLiteral("source"), enumText(*source)}});
}

} // namespace brx
