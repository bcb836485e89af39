/*
 * Steps the focus through the cards on which a coding agent waits, and works out which ready-made
 * prompts a finished session's card offers. The focus part compares positions in the whole
 * needs-you list, so it also works from a card no agent waits on. The prompt part runs in two
 * stages: quick answers read from the agent's message are stored at once under the card's id, then
 * a coroutine replaces them with a merged list if the card is still held when the AI's proposals
 * arrive. The hold check and the card's limit check read the same per-session count, so they agree
 * on when a session is full.
 */
#include "agents/NextAgent.h"

#include "agents/AgentAsks.h"
#include "ai/AIClients.h"
#include "ai/AIPause.h"
#include "ai/Drafter.h"
#include "data/DataSharing.h"
#include "data/Focus.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/TickGate.h"
#include "model/Toast.h"

#include <QPointer>
#include <algorithm>
#include <array>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

std::vector<Loop> agents::agentsWaiting(AppModel& model) {
    std::vector<Loop> waiting;
    // A card with an agent's draft counts whatever its status; without one it must be open.
    for (const Loop& loop : needsYou(model))
        if ((loop.status == Loop::Status::open && loop.isFromCodingAgent()) || loop.agentDraft)
            waiting.push_back(loop);
    return waiting;
}

bool agents::focusNextAgent(AppModel& model) {
    const std::vector<Loop> waiting = agentsWaiting(model);
    if (waiting.empty())
        return false;
    // Positions come from the whole list because the focused card may not be a waiting one. With
    // A, B, C, D listed, B and D waiting and C focused (2), B at 1 is passed over and D at 3 is
    // taken. From D nothing lies further on, so `next` keeps its starting value, B.
    TextList ids;
    for (const Loop& loop : needsYou(model))
        ids.push_back(loop.id);
    const auto position = [&](const QString& id) -> qsizetype {
        const auto it = std::find(ids.begin(), ids.end(), id);
        return it == ids.end() ? -1 : qsizetype(it - ids.begin());
    };
    const std::optional<QString>& focused = coreState(model).focusedLoopID();
    // Also -1 when the focused card has left the list; each listed waiting card then lies after
    // it, and the first one is taken.
    const qsizetype current = focused ? position(*focused) : -1;
    // The first waiting card after the focused one, going round at the end.
    QString next = waiting.front().id;
    for (const Loop& loop : waiting) {
        const qsizetype at = position(loop.id);
        if (at > current || (at < 0 && current < 0)) {
            next = loop.id;
            break;
        }
    }
    list::focusLoop(model, next);
    return true;
}

void agents::goToNextAgent(AppModel& model) {
    if (!focusNextAgent(model))
        showToast(model, Toast::plain(QStringLiteral("No coding agent is waiting on you"),
                                      coreState(model).exactNow));
}

namespace {

qint64 promptsTaken(const AppModel& model, const QString& sessionId) {
    const auto& taken = agentsState(model).promptsInARow();
    const auto it = taken.find(sessionId);
    // A session without an entry has taken none.
    return it == taken.end() ? 0 : it->second;
}

// The sentences of a text: each ends after ".", "!", "?" or ";" followed by
// white space or the end, and at every line break; trimmed, blanks dropped.
TextList sentencesOf(QStringView text) {
    TextList sentences;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        const QString sentence = trimmedText(text.sliced(start, end - start));
        if (!sentence.isEmpty())
            sentences.push_back(sentence);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The line break is left out of the sentence, while a closing mark is kept below, which
        // quickSuggestions needs to recognise a question. A mark with no white space after it ends
        // nothing, so "main.cpp" stays in one piece.
        if (c == u'\n') {
            take(i);
            start = i + 1;
        } else if ((c == u'.' || c == u'!' || c == u'?' || c == u';') &&
                   (i + 1 == text.size() || text[i + 1].isSpace())) {
            take(i + 1);
            start = i + 1;
        }
    }
    // Takes what follows the last mark or break; when nothing does, the slice is empty and
    // dropped.
    take(text.size());
    return sentences;
}

// The offers to go on, in the order tried.
constexpr std::array<QLatin1StringView, 8> kOfferPhrases = {
    QLatin1StringView("want me to"),           QLatin1StringView("should i"),
    QLatin1StringView("shall i"),              QLatin1StringView("would you like me to"),
    QLatin1StringView("do you want me to"),    QLatin1StringView("ok to"),
    QLatin1StringView("okay to"),              QLatin1StringView("can i go ahead"),
};

// The AI's proposals after the quick answers, for a card still held.
QCoro::Task<> askForNextPrompts(ModelPointer model, Drafter drafter, QString cardId, QString message,
                                QString agent, QString project, TextList quick) {
    // The parameters are taken by value because this coroutine goes on after suggestNextPrompt has
    // returned.
    HttpClient* http = envOf(*model).http;
    if (!http)
        co_return;
    const std::expected<TextList, RequestError> proposed =
        co_await drafter.suggestNextPrompts(*http, std::move(message), std::move(agent), std::move(project));
    // The model may be gone after the wait, so it is tested before it is used. A card no longer in
    // heldForPrompt has had its suggestions erased by forgetHeldPrompt, and writing here would
    // bring them back.
    if (!proposed || !model || !agentsState(*model).heldForPrompt().contains(cardId)) co_return;
    const TextList merged = agents::NextPrompt::merged(quick, *proposed);
    agentsState(*model).mutateNextPromptSuggestions([&](TextMap<TextList>& all) { all[cardId] = merged; });
}

} // namespace

bool agents::mayHoldForNextPrompt(const AppModel& model, const QString& sessionId, LoopSource agent) {
    if (agent == LoopSource::cursor || !agentsState(model).agentsSetUp().contains(agent)) return false;
    if (quietAtTerminalNow(model))
        return false;
    // With 7 prompts taken the session may be held once more; with 8 it may not, and
    // reachedPromptsInARow turns true.
    return promptsTaken(model, sessionId) < kMostPromptsInARow;
}

void agents::suggestNextPrompt(AppModel& model, const QString& cardId) {
    const Loop* card = findLoop(model, cardId);
    if (!card)
        return;
    const QString session = card->agent ? card->agent->sessionId : QString();
    const auto& messages = agentsState(model).lastAgentMessage;
    const auto kept = messages.find(session);
    // The message kept for the session goes first, as the detail on a next-prompt card is
    // shortened. With neither there is nothing to read, and the stored suggestions stay as they
    // are.
    QString message;
    if (kept != messages.end())
        message = kept->second;
    else if (card->agent && card->agent->detail)
        message = *card->agent->detail;
    else
        return;
    const TextList quick = NextPrompt::quickSuggestions(message);
    // Stored even when empty, so that an earlier turn's suggestions do not stay on the card.
    agentsState(model).mutateNextPromptSuggestions([&](TextMap<TextList>& all) { all[cardId] = quick; });

    // From here on each early return leaves the card with its quick answers.
    if (!data::dataSharingAgreed(model) || ai::isAIPaused(model))
        return;
    std::optional<Drafter> drafter = ai::drafter(model);
    if (!drafter)
        return;
    handOff(askForNextPrompts(ModelPointer(&model), std::move(*drafter), cardId, std::move(message),
                              card->counterpart, card->why, quick),
            "next prompt suggestions");
}

bool agents::reachedPromptsInARow(const AppModel& model, const Loop& card) {
    return card.agent && promptsTaken(model, card.agent->sessionId) >= kMostPromptsInARow;
}

TextList agents::NextPrompt::merged(const TextList& quick, const TextList& proposed) {
    TextList all = quick;
    // Compares with the list as it grows, so proposals that repeat each other are dropped too.
    // After the two quick answers, "yes, go ahead", "Run the tests" and "Commit" add just "Run the
    // tests": the first is a repeat and the last falls to the limit of three.
    for (const QString& prompt : proposed)
        if (std::none_of(all.begin(), all.end(), [&](const QString& m) { return equalsIgnoringCase(m, prompt); }))
            all.push_back(prompt);
    if (all.size() > kMostNextPromptSuggestions)
        all.resize(kMostNextPromptSuggestions);
    return all;
}

TextList agents::NextPrompt::quickSuggestions(const QString& message) {
    const QString trimmed = trimmedText(message);
    // The lines are views into `trimmed`, which must therefore outlive them. The line is
    // lowercased because the offer phrases are in lower case.
    const QList<QStringView> lines = nonEmptyLines(trimmed);
    const QString line = lines.isEmpty() ? QString() : lowercased(lines.back());
    const TextList sentences = sentencesOf(line);
    const QString last = sentences.empty() ? line : sentences.back();
    const bool offers = std::any_of(kOfferPhrases.begin(), kOfferPhrases.end(),
                                    [&](QLatin1StringView phrase) { return last.contains(phrase); });
    if (last.endsWith(u'?') && !last.contains(QLatin1StringView(" or ")) && offers)
        return {QStringLiteral("Yes, go ahead"), QStringLiteral("Not yet")};
    return {};
}

} // namespace brx
