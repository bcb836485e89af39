/*
 * Keeps the unsent prompt typed on a held agent's card and sends it to that agent. The texts live
 * in one object parented to the model, so a view's composer can be destroyed and rebuilt without
 * losing them. The composer reads and writes through the free functions, and learns of edits
 * through the store's signal, filtered by card id. Sending trims the text, checks that the agent
 * still waits, clears the store and then answers the ask.
 */
#include "agents/NextPromptComposer.h"

#include "agents/AgentAsks.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include <functional>

namespace brx {

NextPromptTexts::NextPromptTexts(QObject* model) : QObject(model) { setObjectName(QLatin1String(kName)); }

// Looks for the store by object name among the model's direct children and creates it on first
// use. The const_cast is there because a mere read may have to create it; Qt deletes it with its
// parent.
NextPromptTexts& NextPromptTexts::of(const AppModel& model) {
    auto& owner = const_cast<AppModel&>(model);
    if (auto* found =
            modelObject(owner)->findChild<NextPromptTexts*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return *found;
    return *new NextPromptTexts(modelObject(owner));
}

QString NextPromptTexts::text(const QString& cardId) const {
    const auto it = texts_.find(cardId);
    return it == texts_.end() ? QString() : it->second;
}

// An unchanged text returns before the signal, so a field that writes back the value it was just
// told of ends there. Clearing a card without an entry also counts as unchanged.
void NextPromptTexts::setText(const QString& cardId, const QString& text) {
    if (this->text(cardId) == text)
        return;
    if (text.isEmpty())
        texts_.erase(cardId);
    else
        texts_[cardId] = text;
    emit changed(cardId);
}

QString agents::nextPromptText(const AppModel& model, const QString& cardId) {
    return NextPromptTexts::of(model).text(cardId);
}

void NextPromptTexts::forgetUnless(const std::function<bool(const QString&)>& keep) {
    std::erase_if(texts_, [&](const auto& entry) { return !keep(entry.first); });
}

void agents::setNextPromptText(AppModel& model, const QString& cardId, const QString& text) {
    // Only the held cards keep what was typed on them.
    NextPromptTexts& texts = NextPromptTexts::of(model);
    const TextSet& held = agentsState(model).heldForPrompt();
    // The card being edited is kept even when it is not in the held set; entries dropped here emit
    // no signal.
    texts.forgetUnless([&](const QString& id) { return id == cardId || held.contains(id); });
    texts.setText(cardId, text);
}

bool agents::sendNextPrompt(AppModel& model, const QString& cardId) {
    const QString prompt = trimmedText(nextPromptText(model, cardId));
    if (prompt.isEmpty())
        return false;
    if (!isAsking(model, cardId)) {
        // A second Return after the prompt went finds the card closed and
        // does nothing; an agent that stopped waiting on a card still open
        // is told in the answer's toast, and nothing is sent.
        const Loop* card = findLoop(model, cardId);
        // On this path the typed text stays in the store, since only a prompt that went is
        // forgotten.
        if (card && card->status == Loop::Status::open)
            answerAgentAsk(model, cardId, AgentDecision::next(prompt));
        return false;
    }
    // Cleared before answering, so a second send arriving during the answer finds blank text and
    // stops at the first test. `prompt` is a separate copy and survives this.
    setNextPromptText(model, cardId, QString());
    answerAgentAsk(model, cardId, AgentDecision::next(prompt));
    return true;
}

NextPromptComposerModel::NextPromptComposerModel(AppModel& model, QString cardId, QObject* parent)
    : QObject(parent), model_(model), cardId_(std::move(cardId)) {
    connect(&agentsState(model_), &AgentsState::nextPromptSuggestionsChanged, this,
            &NextPromptComposerModel::refresh);
    connect(&NextPromptTexts::of(model_), &NextPromptTexts::changed, this, [this](const QString& id) {
        if (id == cardId_)
            emit textChanged();
    });
    connect(&coreState(model_), &CoreState::loopsChanged, this, &NextPromptComposerModel::refresh);
    refresh();
}

NextPromptComposerModel::~NextPromptComposerModel() = default;

void NextPromptComposerModel::refresh() {
    const Loop* card = findLoop(model_, cardId_);
    QString agent = card ? card->counterpart : QString();
    QStringList suggestions;
    const TextMap<TextList>& all = agentsState(model_).nextPromptSuggestions();
    if (const auto it = all.find(cardId_); it != all.end())
        suggestions = QStringList(it->second.begin(), it->second.end());
    // The loops signal also fires for changes to other cards, so bindings are told only when this
    // card's agent name or suggestions differ.
    if (agent == agent_ && suggestions == suggestions_)
        return;
    agent_ = std::move(agent);
    suggestions_ = std::move(suggestions);
    emit changed();
}

QString NextPromptComposerModel::text() const { return agents::nextPromptText(model_, cardId_); }

void NextPromptComposerModel::setText(const QString& text) { agents::setNextPromptText(model_, cardId_, text); }

bool NextPromptComposerModel::canSend() const { return !trimmedText(text()).isEmpty(); }

void NextPromptComposerModel::useSuggestion(const QString& suggestion) {
    setText(suggestion);
    emit focusField();
}

void NextPromptComposerModel::send() {
    if (!canSend())
        return;
    // Emitted while the card is still open and its text still there; the next call clears the text
    // and may close the card.
    emit sending();
    agents::sendNextPrompt(model_, cardId_);
}

} // namespace brx
