#include "windows/SimpleItem.h"

#include "itempanel/ItemBody.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/ListState.h"
#include "model/LoopAsk.h"
#include "state/Preferences.h"
#include "triage/LongThreads.h"

namespace brx::windows {

bool usesPanelLayout(const Preferences& prefs) {
    return !prefs.previousItemViewChoice.value_or(false);
}

std::optional<Loop> simplePaneItem(const std::optional<Loop>& held, const std::optional<Loop>& focused) {
    return held ? held : focused;
}

SimpleCardSections simpleCardSections(const AppModel& model, const Loop& loop) {
    SimpleCardSections sections;
    sections.title = shortenAsk(askText(loop), loop.counterpart);
    if (loop.kind == Loop::Kind::question)
        sections.questions = true;
    else if (loop.kind == Loop::Kind::waiting)
        sections.promptComposer = model.agents().heldForPrompt().contains(loop.id);
    if (model.list().draftingLoopIDs().contains(loop.id))
        sections.reply = ReplySection::drafting;
    else if (showsComposer(loop))
        sections.reply = ReplySection::reply;
    sections.steps = (loop.kind == Loop::Kind::promise || loop.kind == Loop::Kind::handoff) && loop.steps.has_value();
    if (const std::optional<ThreadBrief> brief = triage::threadBrief(model, loop))
        sections.brief = (brief->facts && !brief->facts->empty()) || !brief->files.empty();
    return sections;
}

} // namespace brx::windows
