/*
 * Turns the user's list and day into plain text for coding agents. For the list, cards come from
 * the model's own lists, pass one shared filter, and are grouped in counted blocks with one line
 * per card. The day's text is built line by line from the clock, the meetings, the free stretches
 * and the plan, and leaves out parts that have nothing to say. Each text reads the exact time at
 * its start and judges what is past or still ahead by it. Cards are quoted by a reference made
 * from their id, so the form of that reference must stay the same in both texts.
 */
#include "list/AgentReads.h"

#include "model/records/AgentDraft.h"
#include "day/DaySummaryText.h"
#include "day/FreeTimePlan.h"
#include "foundation/RelativeTime.h"
#include "foundation/SystemZone.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "list/SharedWork.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/DueDates.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/RecipientLine.h"
#include "triage/AskCount.h"

#include <QLocale>
#include <QStringList>
#include <optional>
#include <vector>

namespace brx {

namespace {

const QString kOpenQuote = QStringLiteral("\u201c");
const QString kCloseQuote = QStringLiteral("\u201d");

QString reference(const QString& id) { return QStringLiteral("[[card:") + id + QStringLiteral("]]"); }

// `needle` must already be in lower case, as only the card's side is lowered here. It matches any
// part of the name or address: "ana" finds "Dana".
bool shownToAgents(const Loop& card, const QString& needle) {
    if (card.isDemo || card.status != LoopStatus::open) return false;
    // Cards that come from a coding agent itself are kept out, except the steps or messages it
    // handed to the user.
    if (isCodingAgent(card.source) && card.kind != LoopKind::handoff) return false;
    if (needle.isEmpty()) return true;
    return lowercased(card.counterpart).contains(needle) ||
           (card.counterpartEmail && lowercased(*card.counterpartEmail).contains(needle));
}

QString head(const Loop& card) {
    const QString& cp = card.counterpart;
    switch (card.kind) {
    case LoopKind::reply: return QStringLiteral("Reply to ") + cp;
    case LoopKind::followUp: return QStringLiteral("Waiting on ") + cp;
    case LoopKind::review:
        if (card.source == LoopSource::calendar) return QStringLiteral("Invitation from ") + cp;
        // The id's prefix alone tells changes asked for on the user's own pull request from a
        // review they owe. If that prefix changed, such a card would read "Review for" instead.
        if (card.id.startsWith(QStringLiteral("github-changes:")))
            return QStringLiteral("Changes ") + cp + QStringLiteral(" asked for on your pull request");
        return QStringLiteral("Review for ") + cp;
    case LoopKind::promise: return card.promiseForMe() ? QStringLiteral("Promised yourself") : QStringLiteral("Promised ") + cp;
    case LoopKind::handoff:
        // A hand-off is either a message to send or steps to do; the draft decides, so steps on a
        // card with a draft do not change this wording.
        if (card.agentDraft)
            return QStringLiteral("Message from ") + cp + QStringLiteral(" for the user to send to ") +
                   recipientLine(*card.agentDraft);
        return QStringLiteral("Steps from ") + cp;
    case LoopKind::recap: return QStringLiteral("Recap of ") + cp + QStringLiteral(" to send");
    case LoopKind::reminder: return QStringLiteral("To bring up with ") + cp;
    // Kinds without wording of their own, such as approval or question, show just the counterpart;
    // a new kind would end up here without notice.
    default: return cp;
    }
}

void block(QStringList& blocks, const QString& heading, const std::vector<Loop>& cards, const AppModel& model) {
    // An empty group adds nothing, not even its heading; agentListText relies on this to see that
    // there is nothing to report.
    if (cards.empty()) return;
    QStringList lines{heading + QStringLiteral(" (") + QString::number(cards.size()) + QStringLiteral("):")};
    for (const Loop& card : cards)
        lines << list::agentCardLine(model, card);
    blocks << lines.join(u'\n');
}

// Copies the matching cards in the order of the source list. `keep` is asked only about cards that
// passed the shared filter.
template <class Cards, class Keep> std::vector<Loop> kept(const Cards& cards, const QString& needle, Keep keep) {
    std::vector<Loop> out;
    for (const Loop& card : cards)
        if (shownToAgents(card, needle) && keep(card)) out.push_back(card);
    return out;
}

} // namespace

QString list::agentCardLine(const AppModel& model, const Loop& card) {
    const Timestamp now = coreState(model).exactNow;
    // A Slack card is named by its source alone and its title is not passed on, while cards from
    // other sources show theirs in quotes.
    const QString what = card.source == LoopSource::slack ? QStringLiteral("a Slack message")
                                                          : kOpenQuote + card.title + kCloseQuote;
    QStringList items{QStringLiteral("- ") + head(card) + QStringLiteral(" (") + sourceDisplayName(card.source) +
                          QStringLiteral("): ") + what,
                      relativePhrase(card.receivedAt, now, RelativeStyle::named)};
    // A promise shows how it repeats, any other kind when an answer is asked for. An empty label
    // is skipped below, since joining it would leave two dots side by side.
    const std::optional<QString> pressing =
        card.kind == LoopKind::promise ? repeatsLabel(model, card.promise ? std::optional<PromiseRef>(*card.promise) : std::nullopt) : askByWords(model, card);
    if (pressing && !pressing->isEmpty()) items << *pressing;
    if (const std::optional<QString> asked = triage::askedAgainLabel(card)) items << *asked;
    if (card.starred.value_or(false)) items << QStringLiteral("starred");
    if (card.steps) {
        // Counts steps without a done time: three steps with one done give "2 steps left". When
        // all are done nothing is added.
        qsizetype left = 0;
        for (const HandoffStep& step : *card.steps)
            left += step.doneAt ? 0 : 1;
        if (left == 1) items << QStringLiteral("1 step left");
        if (left > 1) items << QString::number(left) + QStringLiteral(" steps left");
    }
    // What a coding agent is doing on the card, as its shared work says.
    if (const std::optional<QString> work = work::runLine(work::sharedWork(model, card), now)) items << *work;
    // A set-aside time that has passed is left out, as the card is already back.
    if (card.snoozedUntil && *card.snoozedUntil > now)
        items << QStringLiteral("back ") + weekdayAndTimeText(*card.snoozedUntil);
    items << reference(card.id);
    return items.join(QStringLiteral(" \u00b7 "));
}

QString list::agentListText(AppModel& model, const std::optional<QString>& person, MCPListKind kind) {
    // Two forms are kept: the lower-case one for matching, and the trimmed one to repeat the name
    // as it was given. A blank name gives an empty needle and so the whole list.
    const QString trimmed = person ? person->trimmed() : QString();
    const QString needle = lowercased(trimmed);
    auto any = [](const Loop&) { return true; };
    std::vector<Loop> owed, waiting;
    // A side that was not asked for stays empty, and its block then disappears by itself.
    if (kind != MCPListKind::waiting) owed = kept(needsYou(model), needle, any);
    if (kind != MCPListKind::owed) waiting = kept(followUpsNeedingYou(model), needle, any);
    // Set-aside cards mix both sides, so they are split by kind: follow-ups belong to waiting,
    // everything else to owed.
    const std::vector<Loop> aside = kept(snoozedLoops(model), needle, [kind](const Loop& l) {
        if (kind == MCPListKind::waiting) return l.kind == LoopKind::followUp;
        if (kind == MCPListKind::owed) return l.kind != LoopKind::followUp;
        return true;
    });
    QStringList blocks;
    block(blocks, QStringLiteral("The user owes"), owed, model);
    block(blocks, QStringLiteral("The user is waiting on"), waiting, model);
    block(blocks, QStringLiteral("Set aside for later"), aside, model);
    if (!blocks.isEmpty()) return blocks.join(QStringLiteral("\n\n"));
    // Reached only when all three blocks are empty. For " Dana " the sentence ends with about
    // “Dana”, without the outer spaces.
    return QStringLiteral("Nothing on the user's Brenvix list") +
           (needle.isEmpty() ? QString() : QStringLiteral(" about ") + kOpenQuote + trimmed + kCloseQuote) + u'.';
}

QString list::agentDayText(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    const Timestamp windDown = shutdownToday(model);
    QStringList lines;
    lines << zonedSkeletonText(now, QStringLiteral("EEEEMMMMd"), QLocale(), systemZone()) + QStringLiteral(", ") +
                 shortTimeText(now) + QStringLiteral(". Wind-down at ") + shortTimeText(windDown) + u'.';
    const std::optional<bool> over = shutdownOverrideForToday(model);
    // An override decides both ways: false keeps the day open even after the wind-down. Without
    // one the day is over from the very minute of the wind-down on.
    if (over ? *over : now >= windDown) lines << QStringLiteral("The working day is over.");
    const std::vector<Meeting> meetings = meetingsLeftToday(model);
    if (meetings.empty()) {
        lines << QStringLiteral("No meetings left today.");
    } else {
        lines << QStringLiteral("Meetings left today:");
        for (const Meeting& m : meetings) {
            QString line = QStringLiteral("- ") + shortTimeText(m.start) + QStringLiteral("\u2013") +
                           shortTimeText(m.end) + QStringLiteral(": ") + m.title;
            QStringList who;
            // An attendee without a name is shown by address, so nobody drops out of the list.
            for (const Meeting::Attendee& a : m.attendees)
                who << (a.name.isEmpty() ? a.email : a.name);
            if (!who.isEmpty()) line += QStringLiteral(" with ") + localeAndList(who);
            lines << line;
        }
    }
    const std::vector<DayTimeline::Free> stretches = day::freeStretches(model);
    // The plan is only worked out when there is a free stretch to show it on.
    if (!stretches.empty()) {
        const FreeTimePlan plan = day::freeTimePlan(model);
        lines << QStringLiteral("Free time (Brenvix plans at most half of each stretch):");
        for (const DayTimeline::Free& s : stretches) {
            QString line = QStringLiteral("- ") + shortTimeText(s.start) + QStringLiteral("\u2013") + shortTimeText(s.end);
            // The plan is keyed by the end of a stretch, so the lookup works only while both sides
            // use the same end time. A stretch with nothing planned is still listed.
            const auto planned = plan.find(s.end);
            if (planned != plan.end() && !planned->second.empty())
                line += QStringLiteral(" \u00b7 planned: ") + freeStretchLine(planned->second);
            lines << line;
        }
    }
    if (const std::optional<QString> due = dueNotice(model, true)) lines << *due;
    // Demo cards are taken out first, so a day where only those are left over gets no line at all.
    std::vector<Loop> left;
    for (const Loop& card : day::unplannedToday(model))
        if (!card.isDemo) left.push_back(card);
    if (!left.empty()) {
        QStringList refs;
        for (const Loop& card : left)
            refs << reference(card.id);
        // The references follow the order of the cards in `left`, one for each.
        lines << QStringLiteral("Won't fit today: ") + freeStretchLine(left) + u' ' + refs.join(u' ') + u'.';
    }
    return lines.join(u'\n');
}

} // namespace brx
