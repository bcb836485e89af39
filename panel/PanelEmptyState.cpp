/*
 * Picks the sections that fill the panel when its list has nothing to show. emptyListParts takes
 * the first case that holds: no source connected, the first inbox still being read, the day over,
 * or else a calm note. endOfDayParts lays out the day's end, starting with the celebration. The
 * small helpers each fill in one section and keep no state, and the order in which sections are
 * added is their order in the result.
 */
#include "panel/PanelEmptyState.h"

#include "model/ListState.h"
#include "day/BookPageBeside.h"
#include "day/ClearCelebration.h"

namespace brx {

namespace {

list::ListSection setupState() {
    list::ListSection s = list::listPart(list::ListPart::setupState);
    s.title = QStringLiteral("Nothing connected yet");
    s.detail = QStringLiteral(
        "Connect Gmail, Slack or GitHub, or set up a coding agent. What needs you will show up here.");
    s.button = QStringLiteral("Connect accounts");
    s.help = QStringLiteral("Open Settings to connect your accounts");
    s.buttons = {{QStringLiteral("trySample"), QStringLiteral("Try with sample data"), QString(),
                  QStringLiteral("Fill the list with sample cards; turn them off in Settings")}};
    return s;
}

// The promise to tell the user when it's done is made only if notifications are allowed; otherwise
// the text points back to the panel.
list::ListSection readingState(bool notified) {
    list::ListSection s = list::listPart(list::ListPart::readingState);
    s.title = QStringLiteral("Reading your inbox");
    s.detail = notified ? QStringLiteral("The first look takes a minute or two. Close this if you like: "
                                         "Brenvix tells you when it's done.")
                        : QStringLiteral("The first look takes a minute or two. Anything that needs you will "
                                         "appear here.");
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

// The clear day's "Share": a picture of it saved to a file or copied.
list::ListSection shareClear() {
    list::ListSection s = list::listPart(list::ListPart::shareClear, list::PartMotion::none);
    s.button = QStringLiteral("Share");
    s.symbol = QStringLiteral("square.and.arrow.up");
    s.help = QStringLiteral("Share a picture of your clear day: the time and how much closed, no names");
    // The menu comes straight from the share choices, so a new choice shows up here without a
    // change.
    for (const day::ShareChoice& c : day::shareChoices())
        s.menu.push_back({c.key, c.title, QString(), QString()});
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
    // Snoozed cards or follow-ups mean the day is clear but something still comes later, and the
    // celebration's words depend on it.
    const bool somethingLater = !facts.snoozed.empty() || !inputs.followUps.empty();
    const day::ClearCelebrationText text =
        day::clearCelebration(somethingLater, facts.streak, facts.clearMoment, state.glassSea);
    s.title = text.title;
    s.detail = text.subtitle;
    s.faint = text.moment;
    s.pill = text.pill;
    return s;
}

} // namespace

// The celebration is in each result. The two early returns cut the rest: the glass sea adds at
// most the book offer, and the menu glass adds nothing.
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
    if (facts.shareable)
        parts.push_back(shareClear());
    if (facts.allClear)
        parts.push_back(checkedLine(facts));
    if (facts.weekReview)
        parts.push_back(list::listPart(ListPart::weekReview));
    if (facts.dayReview) {
        // Either the review itself or the button for it is added, never both.
        if (state.showsDayReview) {
            parts.push_back(list::listPart(ListPart::dayReview));
        } else {
            ListSection button = list::listPart(ListPart::yourDay);
            button.button = QStringLiteral("Your day");
            // The words, then a small chevron after them.
            button.symbol = QStringLiteral("chevron.down");
            button.look = QStringLiteral("trailing");
            button.help = QStringLiteral("What came in, what went out, and what closed today");
            parts.push_back(button);
        }
    }
    return parts;
}

std::vector<list::ListSection> list::emptyListParts(const PanelListFacts& facts, const PanelViewState& state,
                                                    const PanelListInputs& inputs) {
    std::vector<ListSection> parts;
    // Demo mode skips the setup note, since sample cards need no connected account.
    if (!facts.demoMode && facts.noSourceConnected) {
        parts.push_back(setupState());
    } else if (facts.readingFirstInbox) {
        parts.push_back(readingState(state.notificationsAllowed));
    } else if (facts.dayOver) {
        parts = endOfDayParts(facts, state, inputs);
    } else {
        // The calm note would be wrong while something is still ahead. The rest of today counts
        // only when the day isn't already shown beside, and neither it nor follow-ups count on the
        // menu glass. With the day beside, no follow-ups, no meeting now and no plan due, busy is
        // false and the note shows; when busy, no section is added here.
        const bool busy = facts.meetingNow.has_value() || inputs.planDueHere ||
                          (!inputs.menuGlass && ((!state.dayBeside && facts.restOfToday) || !inputs.followUps.empty()));
        if (!busy)
            parts.push_back(calmState(state.glassSea));
    }
    // A finished day is left out because endOfDayParts decides on this line itself; without that
    // test it could appear twice.
    if (!facts.dayOver && facts.allClear && !(state.twoPanes && state.glassSea))
        parts.push_back(checkedLine(facts));
    return parts;
}

} // namespace brx
