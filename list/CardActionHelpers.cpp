/*
 * Works out what the panel shows around one card, from the card alone and without changing it. The
 * closing actions and step touches become buttons, and keyLetter then matches a button to a list
 * key through the same laterTakes, doneTakes and putAwayTakes tests that the keys themselves use.
 */
#include "list/CardActionHelpers.h"

#include "ai/DraftingBlocks.h"
#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"
#include "list/CardAction.h"
#include "model/records/LocalTime.h"
#include "sending/PutAway.h"

#include <QSet>
#include <algorithm>

namespace brx::list {

using S = SimpleAction::Case;

std::vector<SimpleAction> closingActions(const Loop& card) {
    switch (card.kind) {
    case Loop::Kind::reply:
    case Loop::Kind::review: return {S::done, S::notForMe};
    case Loop::Kind::followUp: return {S::stopWaiting};
    case Loop::Kind::question:
        if (card.agent && card.agent->tool == QLatin1String("request_review"))
            return {S::notNow};
        return {};
    case Loop::Kind::approval: return {};
    case Loop::Kind::waiting: return {S::gotIt};
    case Loop::Kind::promise:
        if (card.promiseForMe() || standsForNoRequest(card.id))
            return {S::done, S::dismiss};
        return {S::done, S::notMine};
    case Loop::Kind::handoff:
        // A hand-off that carries an agent's draft ends as done; one without is just removed.
        if (card.agentDraft)
            return {S::done};
        return {S::remove};
    case Loop::Kind::recap: return {S::done, S::skip};
    case Loop::Kind::reminder: return {S::done, S::dismiss};
    }
    return {};
}

std::vector<PanelTouch> handOffStepTouches(const Loop& card) {
    std::vector<PanelTouch> out;
    if (card.status != Loop::Status::open || !card.steps)
        return out;
    qint64 n = 0;
    for (const HandoffStep& step : *card.steps) {
        for (PanelTouch& touch : stepTouches(n, step, card))
            out.push_back(std::move(touch));
        // Steps without touches are counted too, so the number stays the step's place in the list:
        // touches of the third step carry 2 even if the second gave none.
        ++n;
    }
    return out;
}

std::optional<AgentQuestion> singleAgentQuestion(const Loop& card) {
    if (card.kind != Loop::Kind::question || !card.agent || !card.agent->questions ||
        card.agent->questions->size() != 1 || card.agent->questions->front().multiSelect)
        return std::nullopt;
    return card.agent->questions->front();
}

std::optional<QString> lookFirstLine(const TextList& words, const TextList& reasons,
                                     const std::optional<QString>& extra, const QLocale& locale) {
    TextList kept;
    QSet<QString> seen;
    // Words are compared in lower case but kept as first written: "Friday", "friday", "noon"
    // leaves "Friday" and "noon".
    for (const QString& word : words)
        if (const QString key = lowercased(word); !seen.contains(key)) {
            seen.insert(key);
            kept.push_back(word);
        }
    if (!kept.empty())
        return QStringLiteral("Double-check ") + drafting::andList(kept, locale) +
               (extra ? QStringLiteral(" · ") + *extra : QString());
    // Reached only when no word was flagged; a reason then wins and the extra line is dropped.
    if (!reasons.empty())
        return reasons.front();
    return extra;
}

std::optional<QString> keyLetter(const PanelButton& button, const Loop& card) {
    if (button.which() == PanelButton::Case::later)
        return laterTakes(card) ? std::optional(QStringLiteral("S")) : std::nullopt;
    if (button.which() != PanelButton::Case::act || !button.action())
        return std::nullopt;
    // A letter appears only if its key would act on this card. A reminder's done button has none,
    // because doneTakes refuses reminders, while its dismiss button shows X as long as the card is
    // open.
    switch (button.action()->which()) {
    case S::done:
    case S::stopWaiting: return doneTakes(card) ? std::optional(QStringLiteral("D")) : std::nullopt;
    case S::dismiss:
    case S::skip:
    case S::gotIt:
    case S::notForMe:
    case S::remove: return putAwayTakes(card) ? std::optional(QStringLiteral("X")) : std::nullopt;
    // A meeting promise gets no letter for this button, though the put-away key does take the
    // card.
    case S::notMine:
        return putAwayTakes(card) && !sending::isMeetingPromise(card) ? std::optional(QStringLiteral("X"))
                                                                      : std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace brx::list
