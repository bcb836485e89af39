#include "sending/AgentDraftActions.h"

#include "foundation/Codec.h"
#include "model/LocalData.h"
#include "model/AgentDecision.h"
#include "model/BracketedPhrase.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "triage/Answers.h"
#include "ui/Sounds.h"
#include <optional>

namespace brx {

namespace {

const Loop* openWithDraft(const AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    if (!card || card->status != LoopStatus::open || !card->agentDraft) return nullptr;
    return card;
}

void startPlanIfDue(AppModel& model) {
    if (isPlanDue(model)) markPlanStarted(model);
}

} // namespace

void sending::saveAgentDraftEdit(AppModel& model, const QString& id, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return;
    list::editAgentDraftText(model, id, trimmed);
}

void sending::sendAgentDraft(AppModel& model, const QString& id) {
    if (refuseWhileDataClosed(model)) return;
    const Loop* found = openWithDraft(model, id);
    if (!found || found->agentDraft->text.trimmed().isEmpty()) return;
    const Loop card = *found;
    startPlanIfDue(model);
    const AgentDraft& draft = *card.agentDraft;
    TextList legitimate;
    if (draft.subject) legitimate.push_back(*draft.subject);
    if (draft.thread) legitimate.push_back(draft.thread->subject);
    legitimate.push_back(card.title);
    if (const std::optional<QString> placeholder =
            firstBracketedPhrase(draft.text, draft.original ? draft.original : draft.text, legitimate)) {
        coreState(model).setFocusedLoopID(id);
        coreState(model).setEditingLoopID(id);
        Toast toast =
            Toast::plain(QStringLiteral("Fill in ") + *placeholder + QStringLiteral(" before sending"),
                         coreState(model).exactNow);
        toast.needsAttention = true;
        coreState(model).setToast(std::move(toast));
        return;
    }
    focusNextAfter(model, id);
    // An earlier failure of the draft stays marked while this send counts down.
    list::startAgentDraftCountdown(model, id);
    if (coreState(model).prefs().softSounds)
        Sounds::shared().play(Sounds::Cue::send, coreState(model).exactNow);
}

void sending::discardAgentDraft(AppModel& model, const QString& id) { list::declineAgentDraft(model, id); }

} // namespace brx
