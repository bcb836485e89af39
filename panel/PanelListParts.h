#pragma once

// The parts the panel's list is stacked from, and what the list reads of the
// model to choose them. The choices themselves are plain functions over
// these facts, the panel's state and the inputs the panel root works out
// (panel/PanelListSections.h, panel/PanelEmptyState.h, panel/WaitingSection.h).

#include "list/CardStacks.h"
#include "model/records/Meeting.h"
#include "model/Loop.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// What the list reads of the model, once per rebuild.
struct PanelListFacts {
    bool classicLook = false;
    bool demoMode = false;
    bool noSourceConnected = false; // no source is connected
    bool readingFirstInbox = false; // a Google account is connected and its first read runs
    bool dayOver = false;           // today's override, else the wind-down time has passed
    bool dayIsDone = false;         // the day is over and nothing needs the user
    bool allClear = false;
    QString checkedText;            // the "Checked …" line of a clear list
    QString today;                  // today's weekday and date, for the day plan card
    std::optional<Meeting> meetingNow;
    std::vector<Loop> prepItems;    // the open items prepared for the meeting of the moment
    // The update notice and the two quiet lines show (each line's own
    // model says so; the list only places them).
    bool updateShown = false;
    bool letGoShown = false;
    bool snoozedShown = false;
    std::vector<Loop> snoozed;      // what is put off, for the end of the day's words
    std::optional<QString> justUpdatedTo;
    bool showsPolicyNotice = false;
    bool restOfToday = false;       // something is left of today (meetings to come, things due)
    bool weekReview = false;        // the week's review is ready
    bool dayReview = false;         // today's review is ready
    std::optional<QString> focusedId; // the focused item, while it is on the shown list
    // The needs-you list still holds an open card that is neither a coding
    // agent's turn nor the card being edited.
    bool editingLoopIsListed = false;
    qint64 putAwayCount = 0;        // the cards "Not for me: all" would put away
    QString teamInboxName;          // the team-inbox section's title
    bool teamInboxOpen = false;     // the team-inbox section shows its cards
    // The needs-you cards that make a fold read "Show N more" rather than
    // "that can wait": those that lead the morning and today's open recaps
    // due by now (only looked for when the list holds 11 cards or more).
    QSet<QString> foldLeads;
    bool simpleLookHasChoice = false; // a card is focused and it is not the shown one
    QHash<QString, QString> simpleRowNames; // the compact list's names by card id
    qint64 streak = 0;              // clear days among the last five work days
    std::optional<QString> clearMoment;
    bool shareable = false;         // the list went clear earlier today
};

// Reads the facts from the model; the simple rows' name table only for
// `simpleRows` (the compact list draws its cards as simple rows).
PanelListFacts panelListFacts(AppModel& model, bool simpleRows = false);

// One part of the list, in the order the list stacks them.
enum class ListPart : std::uint8_t {
    meeting,       // the meeting of the moment
    prepCards,     // the items prepared for it
    updateReady,   // an update waits to be installed
    updatedNote,   // the app was just updated
    policyNotice,  // the updated policy asks for a look
    workstreams,   // the workstreams feed stands for the list
    gamePlan,      // the game-plan feed stands for the list
    dayPlan,       // the day plan card, while the plan is due
    restOfToday,   // what is left of today
    setupState,    // nothing is connected yet
    readingState,  // the first read of the inbox runs
    celebration,   // the day is over and the list is clear
    bookOffer,     // the offer to open the book of past days
    shareClear,    // sharing a picture of the clear day
    checkedLine,   // when the sources were checked, with the day's count
    weekReview,    // the week's review card
    dayReview,     // the day's review card
    yourDay,       // the button that shows the day's review
    calmState,     // nothing needs the user during the day
    listHeader,    // the heading above the cards that need the user
    promiseGroup,  // one promise group with its cards
    cards,         // the cards that need the user
    moreToggle,    // shows the cards beyond the first six
    teamInbox,     // the heading of the mail that came through a team inbox
    teamInboxCards,
    teamInboxToggle,
    waitingHeader, // the heading of what the user waits on
    waitingCards,
    waitingToggle,
    stillWaiting,  // the one sentence of whom the user still waits on
    letGoLine,     // follow-ups let go lately
    snoozedLine,   // what is put off
    finalNotes,    // the closing notes of the two-pane list
};

// The name of a part, as the views and tests read it.
QString listPartName(ListPart part);

// How a part comes and goes.
enum class PartMotion : std::uint8_t {
    none,
    fade,
    dropIn,       // moves in from the top edge as it fades
    shrinkTop,    // fades, shrinking to 0.96 toward its top as it leaves
    shrinkCentre, // fades, shrinking to 0.94 toward its centre
};

// A button of a part, or an entry of its menu.
struct PartButton {
    QString key;    // what `press` is given with the part's id
    QString title;
    QString symbol;
    QString help;
    bool iconOnly = false; // only the symbol shows
    friend bool operator==(const PartButton&, const PartButton&) = default;
};

// One part as the list draws it. Texts are whole sentences; a stack part
// carries its rows.
struct ListSection {
    ListPart part = ListPart::cards;
    QString id;     // unique within the list
    QString title;  // a heading, a line or a button's title
    QString detail; // a second line
    QString faint;  // a faint extra line
    QString button; // the title of a part's button
    QString help;   // a button's help text
    QString symbol;
    QString pill;   // a state's capsule (the clear days of late)
    qint64 count = -1; // a heading's count; none below 0
    double topPadding = 0;
    bool enabled = true;
    QString disabledBecause;
    PartMotion motion = PartMotion::fade;
    // The part's buttons beside its title, and its "more" menu (shown while
    // it has entries) with the menu button's help.
    std::vector<PartButton> buttons;
    std::vector<PartButton> menu;
    QString menuHelp;
    // How a fold or a toggle draws: "quiet" (a quiet text button), "link"
    // (the two-pane fold: its count and a chevron, the whole width).
    QString look;
    bool turned = false;   // a chevron points down (the fold) or up (an open toggle)
    QString accessibleName;
    QString accessibleHint;
    StackKind stack = StackKind::cards;
    std::vector<StackRow> rows;
    friend bool operator==(const ListSection&, const ListSection&) = default;
};

// A part of `kind` with its name as its id, coming in with `motion`.
ListSection listPart(ListPart kind, PartMotion motion = PartMotion::fade);

} // namespace brx::list
