/*
 * Puts a card's loop into words. Small helpers supply the pieces, such as who a draft goes to or
 * what a reviewer did, and one switch over the loop's kind joins them with the counterpart and a
 * title or detail. The functions keep nothing between calls, and the optional parts of a loop are
 * tested before they are read.
 */
#include "ui/CardLabels.h"

#include "model/records/AgentDraft.h"
#include "foundation/Text.h"
#include "model/CardNames.h"
#include "model/TurnSummary.h"
#include "model/LoopAsk.h"
#include "model/Loop.h"
#include "ui/CardSources.h"
#include "ui/GistLine.h"

namespace brx::list {

PrimaryLabelText returnKeyLabel(const QString& title) { return {title, QStringLiteral("\u21A9"), std::nullopt}; }

QString workSummarySuffix(const TurnWork& work) {
    QStringList texts;
    for (const TurnEntry& entry : turnSummary(work))
        texts << entry.text;
    // The leading colon lets a caller append this straight to a finished sentence, as the waiting
    // case does.
    return QStringLiteral(": ") + texts.join(QStringLiteral(", "));
}

QString agentDraftRecipientLine(const AgentDraft& draft) {
    if (draft.via == AgentDraft::Via::slack) {
        // A person who is present but empty falls through to the place, and an empty place to the
        // bare word, so a Slack draft gets a non-empty line.
        if (draft.slackPerson && !draft.slackPerson->isEmpty())
            return *draft.slackPerson;
        if (draft.slack && !draft.slack->place.isEmpty())
            return draft.slack->place;
        return QStringLiteral("Slack");
    }
    QStringList names;
    for (const auto& to : draft.to)
        names << (trimmedText(to.name).isEmpty() ? to.email : trimmedText(to.name));
    // Three recipients read "Ana, Ben and 1 other", five read "Ana, Ben and 3 others". Two are
    // joined with "and", one stands alone, and none gives an empty string.
    if (names.size() > 2)
        return names[0] + QStringLiteral(", ") + names[1] + QStringLiteral(" and ") + QString::number(names.size() - 2) +
               (names.size() == 3 ? QStringLiteral(" other") : QStringLiteral(" others"));
    return names.join(QStringLiteral(" and "));
}

namespace {

// The words carry their own leading space and closing colon, since the caller sets them directly
// between the name and the title.
QString reviewWords(const Loop& loop) {
    if (loop.source == Loop::Source::calendar)
        return QStringLiteral(" invited you: ");
    if (loop.source == Loop::Source::linear)
        return QStringLiteral(" in Linear: ");
    if (hasIdPrefix(loop.id, LoopIdPrefix::githubChanges))
        return QStringLiteral(" requested changes: ");
    return QStringLiteral(" asked for your review: ");
}

} // namespace

QString spokenSummary(const Loop& loop, const TextMap<QString>& namesByAddress) {
    const QString& who = loop.counterpart;
    switch (loop.kind) {
    case Loop::Kind::reply:
        return QStringLiteral("Reply to ") + who + QStringLiteral(": ") + loop.displayTitle();
    case Loop::Kind::followUp:
        return QStringLiteral("Waiting on ") + who + QStringLiteral(": ") + loop.displayTitle();
    case Loop::Kind::review:
        return who + reviewWords(loop) + loop.title;
    case Loop::Kind::approval:
        // An agent's detail, when there is one, takes the place of the title.
        return who + QStringLiteral(" needs your OK: ") +
               (loop.agent && loop.agent->detail ? *loop.agent->detail : loop.title);
    case Loop::Kind::question:
        return who + QStringLiteral(" asks: ") + loop.displayTitle();
    case Loop::Kind::waiting: {
        QString text = who + QStringLiteral(" is waiting in ") +
                       (loop.agent ? ui::lastComponent(loop.agent->cwd) : QStringLiteral("a session"));
        if (loop.agent && loop.agent->work)
            text += workSummarySuffix(*loop.agent->work);
        return text;
    }
    case Loop::Kind::promise:
        // The order matters: a candidate loop that also has a connector gets the interview
        // sentence, not the gist. Only the last of the three ways uses namesByAddress.
        if (hasIdPrefix(loop.id, LoopIdPrefix::candidate))
            return who + QStringLiteral(" is waiting to hear back after their interview");
        if (loop.connector)
            return gist::gistText(loop);
        return kindLabel(loop, shownCounterpart(loop, namesByAddress)) + QStringLiteral(": ") + loop.title;
    case Loop::Kind::handoff:
        // A draft comes before the steps: with one, the steps are not counted. Without one, a
        // missing list of steps counts as 0.
        if (loop.agentDraft)
            return who + QStringLiteral(" wrote a message for you to send to ") +
                   agentDraftRecipientLine(*loop.agentDraft) + QStringLiteral(": ") + loop.title;
        return who + QStringLiteral(" handed you ") + QString::number(loop.steps ? qint64(loop.steps->size()) : 0) +
               QStringLiteral(" steps: ") + loop.title + QStringLiteral(". ") + askLine(loop);
    case Loop::Kind::recap:
        return titleRestatesName(loop) ? QStringLiteral("Recap of ") + who
                                       : QStringLiteral("Recap of ") + who + QStringLiteral(": ") + loop.displayTitle();
    case Loop::Kind::reminder:
        return QStringLiteral("To bring up with ") + who + QStringLiteral(": ") + loop.title;
    }
    // Reached only by a kind that no case above handles.
    return loop.title;
}

} // namespace brx::list
