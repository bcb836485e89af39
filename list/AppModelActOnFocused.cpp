// The main action on an entry: what the main key and the look-first
// confirmation do.

#include "data/ListSource.h"
#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "list/ActOnFocused.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/Toast.h"
#include "model/records/Person.h"

#include "agents/AgentAsks.h"
#include "agents/HandoffSteps.h"
#include "sending/Drafting.h"
#include "triage/Answers.h"
#include "data/Focus.h"
#include "model/LookFirst.h"
#include "sending/OpenInSource.h"
#include "sending/SendLoop.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

// Works as a chain of early returns, so the order is the rule: start of day, finding the entry,
// the look-first notice, an agent's draft, a hand-on note, then the kind. Replies and follow-ups
// alone leave the switch and go on to the tests at the end.
void list::actOnFocused(AppModel& model, bool confirmed, std::optional<Loop> loop, QString title) {
    // The first press of a day whose plan is due starts the day, nothing more.
    if (isPlanDue(model)) {
        markPlanStarted(model);
        data::trackUsage(model, QStringLiteral("day_started"), {{QStringLiteral("via"), QStringLiteral("return")}});
        return;
    }
    if (!loop) {
        const std::vector<Loop> shown = listLoops(model);
        const std::optional<QString> focused = coreState(model).focusedLoopID();
        const auto current =
            focused ? std::find_if(shown.begin(), shown.end(), [&](const Loop& l) { return l.id == *focused; })
                    : shown.end();
        // Also true when the focused id is no longer in the list, which is treated like no focus
        // at all.
        if (current == shown.end()) {
            // Nothing focused: the key focuses the first item that is not a follow-up.
            const std::vector<Loop> candidates = data::loopsInChosenSource(model, shown);
            const auto first = std::find_if(candidates.begin(), candidates.end(),
                                            [](const Loop& l) { return l.kind != Loop::Kind::followUp; });
            // Only moves the focus and returns, so one press never both picks a card and acts on
            // it. When the chosen source holds nothing but follow-ups, the focus is cleared.
            coreState(model).setFocusedLoopID(first != candidates.end() ? std::optional(first->id)
                                                                        : std::nullopt);
            return;
        }
        loop = *current;
    }
    // Moves the card out of `loop`, which must not be read after this. The tests below go by this
    // copy, as the card was at the press, while the actions find it by id.
    const Loop item = std::move(*loop);
    const bool isOpen = item.status == Loop::Status::open;

    // Look first: an open item with a reason to look gets the notice; its
    // second press comes back confirmed. The classic look never asks.
    if (!confirmed && !coreState(model).prefs().classicLook && isOpen &&
        !LookFirst::reasons(item, std::nullopt, model).empty()) {
        LookFirst::toast(item, title, std::nullopt, model);
        return;
    }
    // An agent's message is opened for editing and never sent from here. If it is no longer open
    // the press does nothing, and it must not reach the hand-off case below.
    if (item.agentDraft) {
        if (isOpen) coreState(model).setEditingLoopID(item.id);
        return;
    }
    if (isOpen) {
        // With a hand-on note waiting, the key does not hand on by itself: it focuses the card and
        // says which button does.
        if (const auto note = dayState(model).handOffNotes().find(item.id);
            note != dayState(model).handOffNotes().end()) {
            const Person& person = note->second.person;
            // Taken before focusLoop, so the toast does not depend on the note still being there
            // afterwards.
            const QString name = person.firstName();
            list::focusLoop(model, item.id);
            coreState(model).setToast(Toast::plain(QStringLiteral("Press Send to ") + name +
                                                       QStringLiteral(" to hand it on, or Back to reply"),
                                                   coreState(model).exactNow));
            return;
        }
    }

    // Worked out for all kinds but asked only by some: review, approval, waiting, reminder and
    // hand-off act without looking at it.
    const bool busy = item.status == Loop::Status::sending || listState(model).rewritingLoopID() == item.id;
    switch (item.kind) {
    case Loop::Kind::review:
        sending::openInSource(model, item.id);
        return;
    case Loop::Kind::approval:
        agents::answerAgentAsk(model, item.id, AgentDecision::allow());
        return;
    case Loop::Kind::question:
        // A question has no answer to give by default, so the key leaves it alone.
        return;
    case Loop::Kind::waiting:
        // While the card is held for a prompt the press does nothing.
        if (!agentsState(model).heldForPrompt().contains(item.id)) list::markDone(model, item.id);
        return;
    case Loop::Kind::promise:
        // The same test of a finished draft as in kindActionRow. A finished draft is sent; a
        // promise with none, or with one still being written, is marked done. A busy card with a
        // finished draft ignores the press and is not marked done instead.
        if (item.hasDraft() && !(item.promise && item.promise->writingSince)) {
            if (!busy)
                sending::sendLoop(model, item.id);
        } else {
            list::markDone(model, item.id);
        }
        return;
    case Loop::Kind::reminder:
        list::markDone(model, item.id);
        return;
    case Loop::Kind::handoff:
        agents::doNextHandoffStep(model, item.id);
        return;
    case Loop::Kind::recap:
        // The key never sends a recap, it opens it for editing, and only with a draft, at least
        // one recipient and no mail sent yet. An unset `emailSent` counts as not sent.
        if (!busy && item.hasDraft() && item.recap && !item.recap->to.empty() && !item.recap->emailSent.value_or(false))
            coreState(model).setEditingLoopID(item.id);
        return;
    case Loop::Kind::reply:
    case Loop::Kind::followUp:
        break;
    }

    if (busy)
        return;
    const bool calendarFollowUp =
        item.kind == Loop::Kind::followUp && item.source == Loop::Source::calendar && item.counterpartEmail;
    // Comes before the tests for a bounce, a dead address and a draft, so these follow-ups open
    // their proof whatever those would say.
    if (item.isBareFollowUp() || calendarFollowUp) {
        ai::openFollowUpProof(model, item.id);
        return;
    }
    // Must come before the draft test: a bounced mail that still has its draft would otherwise be
    // sent again.
    if (item.bouncedFrom) {
        sending::openInSource(model, item.id);
        return;
    }
    // Likewise ahead of the draft test: a reply that would reach nobody is closed even when text
    // is written for it.
    if (item.repliesToNoReply()) {
        list::markDone(model, item.id);
        return;
    }
    if (item.hasDraft()) {
        // The classic look opens a card that shows warnings instead of
        // sending it, whether or not the press was confirmed.
        if (coreState(model).prefs().classicLook && !LookFirst::recipientReasons(item, model).empty()) {
            if (isOpen) coreState(model).setEditingLoopID(item.id);
            return;
        }
        sending::sendLoop(model, item.id);
        return;
    }
    // Without a draft this press sends nothing: it asks for a draft, or opens the source where
    // none can be written.
    if (ai::canDraft(model, item))
        ai::draftCard(model, item.id);
    else
        sending::openInSource(model, item.id);
}

} // namespace brx
