#include "panel/PanelEmptyState.h"

#include "model/AppModel.h"
#include "model/ListState.h"
#include "day/BookPages.h"

namespace brx {

namespace {

// Still missing: the state cards' own views (the logo, "Try with sample
// data", the notification check of the reading state); until they are
// built those states show their title and their line.
list::ListSection setupState() {
    list::ListSection s = list::listPart(list::ListPart::setupState);
    s.title = QStringLiteral("Nothing connected yet");
    s.detail = QStringLiteral(
        "Connect Gmail, Slack or GitHub, or set up a coding agent. What needs you will show up here.");
    s.button = QStringLiteral("Connect accounts");
    s.help = QStringLiteral("Open Settings to connect your accounts");
    return s;
}

list::ListSection readingState() {
    list::ListSection s = list::listPart(list::ListPart::readingState);
    s.title = QStringLiteral("Reading your inbox");
    s.detail = QStringLiteral("The first look takes a minute or two. Anything that needs you will appear here.");
    return s;
}

list::ListSection calmState(bool glassSea) {
    list::ListSection s = list::listPart(list::ListPart::calmState);
    if (glassSea) {
        s.detail = QStringLiteral("Anything new that needs you shows up here.");
    } else {
        s.title = QStringLiteral("Enjoy the quiet");
        s.detail = QStringLiteral("Anything new that needs you will show up here.");
    }
    return s;
}

list::ListSection checkedLine(const list::PanelListFacts& facts) {
    list::ListSection s = list::listPart(list::ListPart::checkedLine);
    s.title = facts.checkedText;
    return s;
}

list::ListSection celebration(const list::PanelListFacts& facts, const PanelViewState& state,
                              const list::PanelListInputs& inputs) {
    list::ListSection s = list::listPart(list::ListPart::celebration, list::PartMotion::shrinkCentre);
    const bool somethingLater = !facts.snoozed.empty() || !inputs.followUps.empty();
    s.title = QStringLiteral("You're clear");
    if (somethingLater)
        s.detail = QStringLiteral("Everything open has a plan.");
    else if (!state.glassSea)
        s.detail = QStringLiteral("Nothing is open. Enjoy the quiet.");
    s.faint = facts.clearMoment.value_or(QString());
    if (facts.streak >= 2)
        s.pill = day::dayBook::brenvixStreakLine(facts.streak);
    return s;
}

} // namespace

std::vector<list::ListSection> list::endOfDayParts(const PanelListFacts& facts, const PanelViewState& state,
                                                   const PanelListInputs& inputs) {
    std::vector<ListSection> parts{celebration(facts, state, inputs)};
    if (state.glassSea) {
        if (!state.twoPanes)
            parts.push_back(list::listPart(ListPart::bookOffer));
        return parts;
    }
    if (inputs.menuGlass)
        return parts;
    parts.push_back(list::listPart(ListPart::shareClear, PartMotion::none));
    if (facts.allClear)
        parts.push_back(checkedLine(facts));
    if (facts.weekReview)
        parts.push_back(list::listPart(ListPart::weekReview));
    if (facts.dayReview) {
        if (state.showsDayReview) {
            parts.push_back(list::listPart(ListPart::dayReview));
        } else {
            ListSection button = list::listPart(ListPart::yourDay);
            button.button = QStringLiteral("Your day");
            button.symbol = QStringLiteral("chevron.down");
            button.help = QStringLiteral("What came in, what went out, and what closed today");
            parts.push_back(button);
        }
    }
    return parts;
}

std::vector<list::ListSection> list::emptyListParts(const PanelListFacts& facts, const PanelViewState& state,
                                                    const PanelListInputs& inputs) {
    std::vector<ListSection> parts;
    if (!facts.demoMode && facts.noSourceConnected) {
        parts.push_back(setupState());
    } else if (facts.readingFirstInbox) {
        parts.push_back(readingState());
    } else if (facts.dayOver) {
        parts = endOfDayParts(facts, state, inputs);
    } else {
        const bool busy = facts.meetingNow.has_value() || inputs.planDueHere ||
                          (!inputs.menuGlass && ((!state.dayBeside && facts.restOfToday) || !inputs.followUps.empty()));
        if (!busy)
            parts.push_back(calmState(state.glassSea));
    }
    if (!facts.dayOver && facts.allClear && !(state.twoPanes && state.glassSea))
        parts.push_back(checkedLine(facts));
    return parts;
}

} // namespace brx
