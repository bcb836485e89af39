#pragma once

// The list panel's presentation state and the inputs its column is built
// from. The same panel serves the tray's drop-down (`inWindow` false) and
// the main window's list column (`inWindow` true). The state lives as long
// as the panel stays in its host; the inputs are worked out afresh each
// time something the panel reads changes, and handed down by value.

#include "day/GamePlan.h"
#include "model/Loop.h"
#include "model/records/PromiseLens.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace brx {

namespace list {

// What the panel hands its column, worked out in one place (the panel
// root) and read by the main area, the list area and the list sections.
struct PanelListInputs {
    std::optional<GamePlan> plan; // the day's game plan, when it shows here
    bool planHasList = false;     // a plan shows and something needs the user
    bool listPaneOn = false;      // the list sits in its own glass pane
    bool planDueHere = false;     // the morning plan is due and offered here
    bool workstreamsHere = false; // the workstreams view stands for the plain list
    std::vector<Loop> needsYou;   // the kept needs-you list
    std::vector<Loop> followUps;  // the follow-ups that need the user
    std::vector<PromiseLens::Group> groups; // promise groups, when `groupsOn`
    bool groupsOn = false;        // the list is drawn by promise groups
    std::vector<Loop> teamInbox;  // reply cards that came through a team inbox
    bool anythingToShow = false;  // the plan ask bar's test
    std::vector<Loop> waiting;    // what the user waits on from others
    // The tray's drop-down in one of the newer looks (not in the window;
    // the simple window look or the glass look): the panel root works it out.
    bool menuGlass = false;
};

} // namespace list

// The panel's own state: where it sits and what the user unfolded or
// scrolled. Setters emit `changed` only on a real change, so views bound to
// it do not redraw for nothing.
class PanelViewState : public QObject {
    Q_OBJECT
  public:
    explicit PanelViewState(QObject* parent = nullptr) : QObject(parent) {}

    // Where the panel sits (set by its host).
    bool inWindow = false;      // false: the tray's drop-down
    bool dayBeside = false;     // the day column stands beside the list
    bool detailBeside = false;  // an item's detail stands beside the list
    bool twoPanes = false;      // the list is one of two panes
    bool glassSea = false;      // the glass-sea look is drawn around the panel
    bool oneListChrome = false; // the one-list window chrome is drawn around it
    // The notification server answered while the reading state showed: its
    // line may offer to close the window.
    bool notificationsAllowed = false;

    // What the user unfolded.
    bool showAll = false;        // the needs-you list shows every card
    bool showsDayReview = false; // the day review card stands for its button
    bool showAllWaiting = false; // the waiting-on section shows every item
    bool showAllTeam = false;    // the team-inbox section shows every card

    // What the list area measured of the list as it lays itself out. Only
    // the list area reads these: it sets them through `measure`, which tells
    // `measured`, not `changed`, so that the panel's other parts are not
    // worked out again for each row the list places (the visible rows and
    // the scroll target, read only when the list scrolls, it sets in place).
    double contentHeight = 300;  // height of the list's scrolled content
    bool listScrolled = false;   // the list is scrolled away from its top
    QSet<QString> visibleCardIds; // the card rows now visible
    bool moreBelow = false;      // more of the list lies below what shows
    double columnHeight = 0;     // the list column's measured height
    std::optional<QString> scrollTarget; // the card id the list scrolls to

    // Sets one field and emits `changed` when its value moved.
    template <typename T> void set(T PanelViewState::*field, T value) {
        if (this->*field == value)
            return;
        this->*field = std::move(value);
        if (holding_ > 0)
            moved_ = true;
        else
            emit changed();
    }
    // Sets one of the measured fields and emits `measured` when its value
    // moved.
    template <typename T> void measure(T PanelViewState::*field, T value) {
        if (this->*field == value)
            return;
        this->*field = std::move(value);
        emit measured();
    }
    // Sets several fields through `set` and emits `changed` once, when any
    // of them moved: what follows the state works itself out once for all.
    template <typename Sets> void setAll(Sets&& sets) {
        ++holding_;
        std::forward<Sets>(sets)();
        if (--holding_ > 0 || !moved_)
            return;
        moved_ = false;
        emit changed();
    }

  signals:
    void changed();
    void measured();

  private:
    int holding_ = 0;
    bool moved_ = false;
};

} // namespace brx
