#include "sending/AgentDraftActions.h"

#include "model/AppModel.h"
#include "model/BracketedPhrase.h"
#include "model/CoreState.h"
#include "model/ModelLoopChanges.h"
#include "model/Toast.h"
#include "sending/SendLoop.h"
#include "triage/Answers.h"
#include "ui/Sounds.h"


namespace brx {

namespace {

const Loop* openWithDraft(const AppModel& model, const QString& id) {
    const Loop* card = model.findLoop(id);
    if (!card || card->status != LoopStatus::open || !card->agentDraft) return nullptr;
    return card;
}

void startPlanIfDue(AppModel& model) {
    if (model.isPlanDue()) model.markPlanStarted();
}

} // namespace

void sending::saveAgentDraftEdit(AppModel& model, const QString& id, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return;
    list::editAgentDraftText(model, id, trimmed);
}

void sending::sendAgentDraft(AppModel& model, const QString& id) {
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
        model.core().setFocusedLoopID(id);
        model.core().setEditingLoopID(id);
        Toast toast = Toast::plain(QStringLiteral("Fill in ") + *placeholder + QStringLiteral(" before sending"),
                                   model.core().exactNow);
        toast.needsAttention = true;
        model.core().setToast(std::move(toast));
        return;
    }
    model.focusNextAfter(id);
    sending::queueSend(model, id);
    if (model.core().prefs().softSounds) Sounds::shared().play(Sounds::Cue::send, model.core().exactNow);
}

void sending::discardAgentDraft(AppModel& model, const QString& id) { list::declineAgentDraft(model, id); }

} // namespace brx
