/*
 * Builds the one line that sums up what waits for the user, such as "2 replies, 1 invitation, 3
 * steps from your agents". Each kind is counted from the model's lists and adds a phrase only when
 * there is something to count; the order of the calls is the order in the line.
 */
#include "day/DayTexts.h"

#include "model/records/NeedsYou.h"
#include "model/records/TeamInbox.h"

#include <algorithm>

namespace brx {

namespace {

// "1 reply" or "<n> replies"; nothing for none.
void addCount(TextList& phrases, qint64 count, const char* one, const char* many) {
    if (count <= 0)
        return;
    // `one` carries its own number while `many` begins with a space and follows the count: 1 gives
    // "1 reply", 3 gives "3" and " replies".
    phrases.push_back(count == 1 ? QString::fromUtf8(one) : QString::number(count) + QString::fromUtf8(many));
}

qint64 countFrom(const std::vector<Loop>& loops, LoopSource source) {
    return std::count_if(loops.begin(), loops.end(), [&](const Loop& l) { return l.source == source; });
}

} // namespace

QString day::needsYouSummary(const AppModel& model) {
    TextList phrases;
    addCount(phrases, qint64(list::repliesNeedingYou(model).size()), "1 reply", " replies");
    // Fetched once and split by source; a review from a source other than these three adds nothing
    // to the line.
    const std::vector<Loop> reviews = list::reviewsNeedingYou(model);
    addCount(phrases, countFrom(reviews, LoopSource::github), "1 review", " reviews");
    addCount(phrases, countFrom(reviews, LoopSource::linear), "1 in Linear", " in Linear");
    addCount(phrases, countFrom(reviews, LoopSource::calendar), "1 invitation", " invitations");
    addCount(phrases, qint64(list::promisesNeedingYou(model).size()), "1 promise", " promises");
    addCount(phrases, qint64(list::recapsNeedingYou(model).size()), "1 recap to send", " recaps to send");
    addCount(phrases, qint64(list::remindersNeedingYou(model).size()), "1 to bring up", " to bring up");
    addCount(phrases, qint64(list::agentCardsNeedingYou(model).size()), "1 from coding agents",
             " from coding agents");
    const qint64 teamInbox = qint64(triage::teamInboxCards(model).size());
    if (teamInbox > 0)
        phrases.push_back(QString::number(teamInbox) + QStringLiteral(" in ") + triage::teamInboxTitle(model));

    // A handoff can count twice, once for its draft message and again through its open steps.
    const std::vector<Loop> handoffs = list::handoffsNeedingYou(model);
    addCount(phrases,
             std::count_if(handoffs.begin(), handoffs.end(), [](const Loop& l) { return l.agentDraft.has_value(); }),
             "1 message to send", " messages to send");

    // Counts open steps, not cards: two cards with 2 and 1 steps left give "3 steps".
    qint64 steps = 0;
    for (const Loop& card : handoffs)
        if (card.steps)
            steps += std::count_if(card.steps->begin(), card.steps->end(),
                                   [](const HandoffStep& s) { return !s.doneAt.has_value(); });
    if (steps > 0) {
        // A count above zero means there is at least one handoff, so front() is valid. Handoffs
        // without open steps are compared too, and one with another counterpart turns the ending
        // into "your agents".
        const bool oneCounterpart = std::all_of(handoffs.begin(), handoffs.end(), [&](const Loop& l) {
            return l.counterpart == handoffs.front().counterpart;
        });
        const QString ending = oneCounterpart ? handoffs.front().counterpart : QStringLiteral("your agents");
        phrases.push_back((steps == 1 ? QStringLiteral("1 step") : QString::number(steps) + QStringLiteral(" steps")) +
                          QStringLiteral(" from ") + ending);
    }

    if (phrases.empty())
        return QStringLiteral("Nothing needs you yet");
    QString line = phrases.front();
    for (size_t i = 1; i < phrases.size(); ++i)
        line += QStringLiteral(", ") + phrases[i];
    return line;
}

} // namespace brx
