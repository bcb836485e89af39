#include "agents/AgentQuestions.h"

#include "agents/AgentAsks.h"
#include "agents/PhoneAsks.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "foundation/UuidText.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "ui/Notifier.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx::agents {

namespace {

// The tool whose calls carry the questions.
const QString kAskTool = QStringLiteral("AskUserQuestion");

} // namespace

Loop questionCard(const HookInput& input, const AgentQuestionList& questions, LoopSource agent, const QString& why,
                  const QString& uuid, Timestamp now) {
    Loop card;
    card.id = QStringLiteral("agent:") + input.sessionId + QLatin1Char(':') + uuid;
    card.source = agent;
    card.kind = Loop::Kind::question;
    card.status = Loop::Status::open;
    card.title = questions.size() == 1 ? questions.front().question
                                       : QString::number(questions.size()) + QStringLiteral(" questions for you");
    card.counterpart = sourceDisplayName(agent);
    card.why = why;
    AgentRef ref;
    ref.sessionId = input.sessionId;
    ref.cwd = input.cwd.value_or(QString());
    ref.tool = kAskTool;
    ref.questions = questions;
    card.agent = std::move(ref);
    card.receivedAt = now;
    return card;
}

std::optional<std::vector<QString>> oneTapChoices(const AgentQuestionList& questions) {
    if (questions.size() != 1 || questions.front().multiSelect)
        return std::nullopt;
    const AgentQuestion::OptionList& options = questions.front().options;
    if (options.size() < 2 || options.size() > 4)
        return std::nullopt;
    std::vector<QString> labels;
    for (const AgentQuestion::Option& option : options)
        labels.push_back(option.label);
    return labels;
}

QString terminalAskKey(const QString& sessionId, const AgentQuestionList& questions) {
    return sessionId + QLatin1Char('|') + (questions.empty() ? QString() : questions.front().question);
}

QCoro::Task<std::optional<QByteArray>> askAgentQuestions(AppModel& model, HookInput input,
                                                         std::optional<JSONValue> toolInput, LoopSource agent,
                                                         QString why, QString event) {
    // 1-3. Questions with options, not a set left for the terminal that
    // arrives again (its key is used up).
    const AgentQuestionList questions = ClaudeHooks::questions(toolInput);
    if (questions.empty())
        co_return std::nullopt;
    for (const AgentQuestion& question : questions)
        if (question.options.empty())
            co_return std::nullopt;
    TextSet& leftForTerminal = agentsState(model).askingInTerminal;
    if (leftForTerminal.erase(terminalAskKey(input.sessionId, questions)))
        co_return std::nullopt;

    // 4. The card.
    const Loop card = questionCard(input, questions, agent, why, newUuidText(), coreState(model).exactNow);
    const QString id = card.id;
    addLoop(model, card);

    // 5-6. The notification, with one button per option when the question
    // is simple enough.
    if (const std::shared_ptr<Notifier>& notifier = listState(model).notifier) {
        std::optional<QString> category;
        if (const std::optional<std::vector<QString>> choices = oneTapChoices(questions))
            category = notifier->registerQuestion(*choices);
        const Notifier::Text text = Notifier::agentAskText(card, model);
        notifier->post(id, {}, text.title, text.body, Notifier::Weight::needsYou, std::nullopt, std::nullopt,
                       category);
    }

    // Relayed to the user's Slack when away, and offered on the user's phone.
    relayWhenAwayStep(model, id);
    agents::offerAskToPhone(model, id, input.transcriptPath);

    // 9. The wait; only the answers let the tool call go ahead. Unanswered
    // within the hold, the questions go back to the terminal: the card
    // closes and says the agent asks there now.
    const std::optional<AgentDecision> decision = co_await waitForDecision(model, id, /*closesOnExpiry=*/true);
    const AgentDecision::Answers* answers = decision ? decision->as<AgentDecision::Answers>() : nullptr;
    if (!answers)
        co_return std::nullopt;
    co_return ClaudeHooks::answersReply(toolInput, answers->byQuestion, event);
}

} // namespace brx::agents
