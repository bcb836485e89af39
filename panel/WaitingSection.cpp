/*
 * Builds the part of the list for what others owe the user, from the facts, inputs and view state
 * it is handed. waitingSection first rules out the section, then tries the one-sentence form, and
 * only then puts together heading, cards and fold button. The cards and the button are worked out
 * from the same list and the same showAllWaiting flag, so what one hides the other offers.
 */
#include "panel/WaitingSection.h"

#include "panel/PanelTerms.h"
#include "model/records/FirstName.h"

namespace brx {

std::vector<Loop> list::foldedRows(const std::vector<Loop>& items, bool showAll) {
    const std::size_t shown = shownCount(items.size(), showAll);
    // Copies the leading cards; shownCount must not exceed the size, or the range would run past
    // the end.
    return {items.begin(), items.begin() + std::ptrdiff_t(shown)};
}

std::optional<list::ListSection> list::foldToggle(ListPart part, std::size_t count, bool showAll,
                                                  const QString& showAllHelp) {
    // Leaving here for a short list also keeps the unsigned count - kFoldShown below from wrapping
    // round.
    if (!folds(count))
        return std::nullopt;
    ListSection toggle = listPart(part, PartMotion::none);
    toggle.look = QStringLiteral("quiet");
    if (showAll) {
        toggle.button = QStringLiteral("Show fewer");
        toggle.help = QStringLiteral("Show only the first %1").arg(kFoldShown);
    } else {
        // With 9 cards and a fold of six this reads "Show 3 more".
        toggle.button = QStringLiteral("Show %1 more").arg(count - kFoldShown);
        toggle.help = showAllHelp;
    }
    return toggle;
}

QString list::stillWaitingSentence(const std::vector<Loop>& followUps) {
    // One follow-up gives the first name, three give "3 people". An empty list would read "0
    // people", so callers check for that first, as stillWaitingOnly does.
    const QString who = followUps.size() == 1 ? firstName(followUps.front().counterpart)
                                              : QString::number(followUps.size()) + QStringLiteral(" people");
    return QStringLiteral("Still waiting on ") + who + QStringLiteral(". Brenvix will tell you when they reply.");
}

bool list::stillWaitingOnly(const PanelListFacts& facts, const PanelListInputs& inputs) {
    return facts.dayIsDone && !inputs.followUps.empty();
}

std::vector<list::ListSection> list::waitingSection(const PanelListFacts& facts, const PanelViewState& state,
                                                    const PanelListInputs& inputs) {
    // Stands before the one-sentence form, so these conditions hide the sentence as well as the
    // cards.
    if (inputs.followUps.empty() || inputs.anythingToShow || inputs.menuGlass)
        return {};
    if (stillWaitingOnly(facts, inputs)) {
        ListSection line = listPart(ListPart::stillWaiting);
        line.title = stillWaitingSentence(inputs.followUps);
        line.symbol = QStringLiteral("hourglass");
        return {line};
    }
    const std::vector<Loop>& waiting = inputs.waiting;
    // The follow-ups and the waiting cards are separate lists: the first can hold something while
    // the second is empty, and a heading must not stand without cards.
    if (waiting.empty())
        return {};
    std::vector<ListSection> parts;

    ListSection header = listPart(ListPart::waitingHeader, PartMotion::none);
    header.title = inputs.groupsOn ? QStringLiteral("Owed to you") : QStringLiteral("Waiting on");
    // Counts the whole list, folded cards included, as does the menu's "Stop waiting on all" line.
    header.count = qint64(waiting.size());
    header.topPadding = inputs.needsYou.empty() ? 0 : 4;
    if (waiting.size() >= 2 && !state.twoPanes) {
        header.menuHelp = QStringLiteral("More for everyone you're waiting on");
        header.menu.push_back({QStringLiteral("stopWaitingOnAll"),
                               QStringLiteral("Stop waiting on all ") + QString::number(waiting.size()), {},
                               QStringLiteral("Close every follow-up you're waiting on, with Undo")});
    }
    parts.push_back(header);

    ListSection cards = listPart(ListPart::waitingCards, PartMotion::none);
    cards.rows = cardStack(foldedRows(waiting, state.showAllWaiting), inputs.planDueHere, facts.focusedId,
                           {state.twoPanes, inputs.menuGlass, state.detailBeside});
    parts.push_back(cards);

    if (auto toggle = foldToggle(ListPart::waitingToggle, waiting.size(), state.showAllWaiting,
                                 QStringLiteral("Show everyone you're waiting on")))
        parts.push_back(*toggle);
    return parts;
}

} // namespace brx
