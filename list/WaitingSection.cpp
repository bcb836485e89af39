/*
 * Builds the parts of the list that show whom the user waits on. waitingSection first rules out
 * the cases with nothing to show, then returns either one sentence for a finished day or a
 * heading, the cards and, for a long list, a toggle. The sentence is made from followUps, while
 * the heading's count, the cards and the toggle come from waiting, so each list has to pass its
 * own test for emptiness.
 */
#include "list/WaitingSection.h"

#include "model/records/FirstName.h"

namespace brx {

std::vector<Loop> list::foldedRows(const std::vector<Loop>& items, bool showAll) {
    if (showAll || items.size() <= kFoldedRows)
        return items;
    return {items.begin(), items.begin() + std::ptrdiff_t(kFoldedRows)};
}

QString list::stillWaitingSentence(const std::vector<Loop>& followUps) {
    // A name is used for exactly one follow-up, which also keeps front() off an empty list; three
    // follow-ups read "3 people".
    const QString who = followUps.size() == 1 ? firstName(followUps.front().counterpart)
                                              : QString::number(followUps.size()) + QStringLiteral(" people");
    return QStringLiteral("Still waiting on ") + who + QStringLiteral(". Brenvix will tell you when they reply.");
}

std::vector<list::ListSection> list::waitingSection(const PanelListFacts& facts, const PanelViewState& state,
                                                    const PanelListInputs& inputs) {
    if (inputs.followUps.empty() || inputs.anythingToShow || inputs.menuGlass)
        return {};
    if (facts.dayIsDone) {
        ListSection line;
        line.part = ListPart::stillWaiting;
        line.id = listPartName(line.part);
        line.title = stillWaitingSentence(inputs.followUps);
        line.symbol = QStringLiteral("hourglass");
        return {line};
    }
    const std::vector<Loop>& waiting = inputs.waiting;
    if (waiting.empty())
        return {};
    std::vector<ListSection> parts;

    // Still missing: the heading's menu ("Stop waiting on all").
    ListSection header;
    header.part = ListPart::waitingHeader;
    header.id = listPartName(header.part);
    header.title = inputs.groupsOn ? QStringLiteral("Owed to you") : QStringLiteral("Waiting on");
    // Counts the whole list, including rows the fold hides.
    header.count = qint64(waiting.size());
    header.topPadding = inputs.needsYou.empty() ? 0 : 4;
    header.motion = PartMotion::none;
    parts.push_back(header);

    ListSection cards;
    cards.part = ListPart::waitingCards;
    cards.id = listPartName(cards.part);
    cards.motion = PartMotion::none;
    cards.rows = cardStack(foldedRows(waiting, state.showAllWaiting), inputs.planDueHere, facts.focusedId);
    parts.push_back(cards);

    // Six items fit without a button. With nine, the folded cards show six and the button reads
    // "Show 3 more"; this must use the same limit as foldedRows or the number would be wrong.
    if (waiting.size() > kFoldedRows) {
        ListSection toggle;
        toggle.part = ListPart::waitingToggle;
        toggle.id = listPartName(toggle.part);
        toggle.motion = PartMotion::none;
        if (state.showAllWaiting) {
            toggle.button = QStringLiteral("Show fewer");
            toggle.help = QStringLiteral("Show only the first %1").arg(kFoldedRows);
        } else {
            toggle.button = QStringLiteral("Show %1 more").arg(waiting.size() - kFoldedRows);
            toggle.help = QStringLiteral("Show everyone you're waiting on");
        }
        parts.push_back(toggle);
    }
    return parts;
}

} // namespace brx
