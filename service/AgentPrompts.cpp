#include "service/AgentPrompts.h"

#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "service/PendingHandoff.h"
#include <optional>

namespace brx {

QString agentHooksPromptTitle(const std::optional<LoopSource>& agent) {
    return QStringLiteral("Add Brenvix to ") + (agent ? sourceDisplayName(*agent) : QString()) + QLatin1Char('?');
}

QString agentHooksPromptMessage(const QString& filePath) {
    return QStringLiteral("Brenvix adds its hooks to ") + filePath +
           QStringLiteral(" and saves a copy of the file first. Your other settings stay as they are.");
}

AgentSetupNoteLook agentSetupNoteLook(const AgentSetupNote& note) {
    return {note.succeeded ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.circle.fill"),
            note.succeeded};
}

void AgentSetupNoteView::setNote(const AgentSetupNote& note) {
    if (note == note_)
        return;
    note_ = note;
    emit changed();
}

void AgentHooksPrompt::setSource(const QString& source) {
    if (source == source_)
        return;
    source_ = source;
    emit changed();
}

void AgentHooksPrompt::setFilePath(const QString& path) {
    if (path == filePath_)
        return;
    filePath_ = path;
    emit changed();
}

std::optional<LoopSource> AgentHooksPrompt::agent() const {
    if (source_.isEmpty())
        return std::nullopt;
    return enumFromText<LoopSource>(source_);
}

void AgentHooksPrompt::confirm() {
    const QString source = source_;
    setSource({});
    if (!source.isEmpty())
        emit add(source);
}

void AgentHooksPrompt::cancel() { setSource({}); }

SignInHandoffPrompt::SignInHandoffPrompt(AppModel& model, QObject* parent)
    : ConfirmationPrompt(parent), model_(model) {
    connect(&sourcesState(model_), &SourcesState::pendingHandoffChanged, this, &SignInHandoffPrompt::changed);
}

bool SignInHandoffPrompt::shown() const {
    return sourcesState(model_).pendingHandoff().has_value();
}

QString SignInHandoffPrompt::title() const {
    const auto& pending = sourcesState(model_).pendingHandoff();
    return pending ? pending->promptTitle() : QString();
}

QString SignInHandoffPrompt::message() const {
    const auto& pending = sourcesState(model_).pendingHandoff();
    return pending ? pending->promptMessage() : QString();
}

void SignInHandoffPrompt::answer(bool accepted) {
    const auto& pending = sourcesState(model_).pendingHandoff();
    if (!pending)
        return;
    const PendingHandoff handoff = *pending;
    service::answerHandoff(model_, handoff, accepted);
}

} // namespace brx
