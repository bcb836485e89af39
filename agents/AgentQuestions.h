#pragma once

// A coding agent's questions raised as a card on the user's list: the card
// made from its ask-the-user tool call, the one-tap notification for a
// simple question, the wait for the user's answers and the reply that lets
// the tool call go ahead with them filled in.

#include "agents/HookEvents.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QByteArray>
#include <QString>
#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// The question card of `questions` asked in the hook event `input` by
// `agent`: id "agent:" + session + ":" + `uuid`, its title the lone
// question's text or "N questions for you".
Loop questionCard(const HookInput& input, const AgentQuestionList& questions, LoopSource agent, const QString& why,
                  const QString& uuid, Timestamp now);

// The option labels of a question simple enough for one-tap buttons on its
// notification (one single-select question with 2 to 4 options); none
// otherwise.
std::optional<std::vector<QString>> oneTapChoices(const AgentQuestionList& questions);

// The key under which a question set left for the terminal is remembered:
// the session id, "|", the first question's text.
QString terminalAskKey(const QString& sessionId, const AgentQuestionList& questions);

// Raises the card and its notification for the questions of `toolInput`
// and waits for the user's answers: the reply body for the hook, or none
// (no questions, a question without options, a set left for the terminal
// arriving again, or no answer in time).
QCoro::Task<std::optional<QByteArray>> askAgentQuestions(AppModel& model, HookInput input,
                                                         std::optional<JSONValue> toolInput, LoopSource agent,
                                                         QString why, QString event);

} // namespace brx::agents
