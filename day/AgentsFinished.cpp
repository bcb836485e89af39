/*
 * Tells the user that coding agents have stopped, singly or as a burst. noteAgentFinished reads
 * the burst kept in the agents state, keeps its cards that are still open, adds the new card and
 * stores the result before posting, so the next call builds on it even when there is no notifier.
 * A lone card is posted under its own id; from two cards on, finishedTogetherWording, which relies
 * on agentAsks, words a shared banner.
 */
#include "day/AgentsFinished.h"

#include "ai/DraftingBlocks.h"
#include "foundation/Codec.h"
#include "foundation/CountedInOrder.h"
#include "foundation/Timestamp.h"
#include "foundation/UuidText.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FinishedTogether.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "ui/Notifier.h"

#include <QLocale>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Whether the character after a "?" ends a question: whitespace, Markdown's
// emphasis, a closing parenthesis or quote.
bool endsAQuestion(QChar c) {
    static constexpr char16_t closers[] = {u'*', u'_', u')', u'"', u'\'', u'\u201D', u'\u2019'};
    return c.isSpace() || std::ranges::find(closers, c.unicode()) != std::end(closers);
}

} // namespace

bool day::agentAsks(const Loop& card) {
    if (!card.agent || !card.agent->detail)
        return false;
    const QString& text = *card.agent->detail;
    // Goes on past a "?" inside a word or link: in "see a?b=1. Continue?" the first is followed by
    // "b" and does not count, while the last ends the text and does.
    for (qsizetype i = text.indexOf(u'?'); i >= 0; i = text.indexOf(u'?', i + 1))
        if (i + 1 == text.size() || endsAQuestion(text.at(i + 1)))
            return true;
    return false;
}

day::FinishedTogetherText day::finishedTogetherWording(const std::vector<Loop>& cards) {
    const QLocale locale;
    std::vector<QString> names;
    std::vector<QString> askers;
    qsizetype asking = 0;
    for (const Loop& card : cards) {
        names.push_back(card.why);
        if (agentAsks(card)) {
            askers.push_back(card.why);
            ++asking;
        }
    }
    TextList labels;
    for (const auto& [name, count] : countedInOrder(names))
        labels.push_back(count > 1 ? name + QStringLiteral(" (") + QString::number(count) + u')' : name);
    QString body = drafting::andList(labels, locale);
    if (asking > 0) {
        TextList who;
        for (const auto& entry : countedInOrder(askers))
            who.push_back(entry.first);
        // The verb follows the number of distinct names, the noun the number of asking cards: two
        // asking cards both named "web" give "web has questions".
        body += QStringLiteral(" \u00B7 ") + drafting::andList(who, locale) +
                (who.size() == 1 ? QStringLiteral(" has") : QStringLiteral(" have")) +
                (asking == 1 ? QStringLiteral(" a question") : QStringLiteral(" questions"));
    }
    return {QString::number(cards.size()) + QStringLiteral(" sessions finished"), body};
}

void day::noteAgentFinished(AppModel& model, const Loop& card, bool hasAsk) {
    const Timestamp now = coreState(model).exactNow;
    std::optional<FinishedTogether>& latest = agentsState(model).finishedTogether;
    // Measured from the latest stop, not the first: stops at 0, 50 and 105 seconds form one burst.
    const bool running = latest && now - latest->lastAt <= kFinishedTogetherSeconds;

    TextList burst;
    if (running)
        for (const QString& id : latest->cards) {
            const Loop* earlier = findLoop(model, id);
            // A session that stops again moves to the end instead of counting twice, and closed
            // cards drop out, so a running burst can shrink back to one card.
            if (id != card.id && earlier && earlier->status == Loop::Status::open)
                burst.push_back(id);
        }
    burst.push_back(card.id);

    const std::shared_ptr<Notifier>& notifier = listState(model).notifier;
    if (burst.size() == 1) {
        latest = FinishedTogether{std::nullopt, burst, now};
        if (!notifier)
            return;
        const Notifier::Text text = Notifier::agentWaitingText(card, hasAsk, model);
        notifier->post(card.id, {}, text.title, text.body, Notifier::Weight::needsYou, std::nullopt, std::nullopt);
        return;
    }

    // Two or more cards imply a running burst. Its banner id is reused for every later post, and a
    // new one is made when the burst has had no banner yet.
    const QString banner = running && latest->banner
                               ? *latest->banner
                               : QLatin1String(kAgentsFinishedPrefix) + newUuidText();
    latest = FinishedTogether{banner, burst, now};
    std::vector<Loop> cards;
    for (const QString& id : burst)
        if (const Loop* found = findLoop(model, id)) cards.push_back(*found);
    if (!notifier)
        return;
    const FinishedTogetherText text = finishedTogetherWording(cards);
    notifier->post(banner, burst, text.title, text.body, Notifier::Weight::again, std::nullopt, std::nullopt);
}

} // namespace brx
