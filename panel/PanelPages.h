#pragma once

// What fills the main area of the list panel: a page opened over the list
// (the day book, history, ask, people, a person, the keyboard shortcuts), the
// follow-up work of an opened meeting, a deck walk, or the list area itself.
// One rule decides by a fixed order of precedence; the shortcuts page shows
// the table of the look in force, built from the keys the app really binds.

#include "panel/PanelViewState.h"
#include "people/PersonView.h"
#include "ui/ShortcutsSheet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {

class AppModel;
class PeopleColumnModel;
class PeoplePageModel;
class MeetingWorkView;
class DeckViewModel;
namespace day {
class BookIndexState;
} // namespace day

namespace day {
class BookViewState;
class HistoryModel;
} // namespace day

namespace list {

// What the main area shows, in the order of precedence (the first that
// applies wins).
enum class PanelMainArea {
    bookIndex = 1, // the day book's index beside an item's detail
    peopleColumn,  // the people column beside an item's detail
    person,        // one person's page
    history,       // the history page
    ask,           // the ask page
    people,        // the people page of the glass look
    shortcuts,     // the keyboard shortcuts
    meetingWork,   // the follow-up work of the opened meeting
    deck,          // the deck walk through the cards
    listArea,      // the list itself
};

// How the main area's view comes and goes: a fade with a move from the top
// edge (pages), from the trailing edge (meeting work, deck), or nothing of
// its own (the list).
enum class AreaTransition { none, fromTop, fromTrailing };

// What the choice reads, taken at once from the panel and the model.
struct MainAreaInputs {
    bool glassSea = false;     // the glass-sea look is drawn around the panel
    bool detailBeside = false; // an item's detail stands beside the list
    bool menuGlass = false;    // the tray's panel in the glass or simple look
    bool usesGlassSea = false; // the glass look is in force
    bool historyOpen = false;
    bool paletteOpen = false;
    bool peopleOpen = false;
    bool shortcutsOpen = false;
    bool personOpen = false;  // a person's page is asked for
    bool hasPlan = false;     // the column was handed a game plan
    bool meetingOpen = false; // a meeting's notebook is open
    bool deckOpen = false;    // a deck walk runs
};

struct MainAreaChoice {
    PanelMainArea area = PanelMainArea::listArea;
    // The page is drawn on a page card.
    bool pageCard = false;
    AreaTransition transition = AreaTransition::none;
    // The number of the rule that decided (1 to 10).
    int rule() const { return int(area); }
    friend bool operator==(const MainAreaChoice&, const MainAreaChoice&) = default;
};

// The first rule that holds:
//  1. beside (glass sea and detail beside), not menu glass, history: book index;
//  2. beside, not menu glass, no palette, and people (glass look) or a person:
//     the people column;
//  3. not menu glass, a person, not beside: the person's page;
//  4. not menu glass, history: the history page;
//  5. not menu glass, the palette: ask;
//  6. not menu glass, people in the glass look: people;
//  7. the shortcuts;
//  8. a plan and an open meeting: the meeting's work;
//  9. a deck walk;
// 10. the list area.
// Rules 3 to 7 draw their page on a page card; 8 and 9 come from the
// trailing edge, 1 to 7 from the top.
MainAreaChoice mainArea(const MainAreaInputs& in);

// The rows of the shortcuts page: the card table (19 rows) when the glass
// look is not in force; in it, the tray's menu table (9 rows) in the glass
// or simple look of the tray, else the glass window's own table.
std::vector<ShortcutRow> panelCardShortcuts();
std::vector<ShortcutRow> panelMenuShortcuts();
std::vector<ShortcutRow> panelShortcutRows(bool usesGlassSea, bool menuGlass);

} // namespace list

// The main area of the list panel for QML:
//   PanelMainArea { pages: <PanelPagesModel>; area: <PanelListAreaModel> }
// The panel root hands it the inputs each time they change.
class PanelPagesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list panel")
    // "bookIndex", "peopleColumn", "person", "history", "ask", "people",
    // "shortcuts", "meetingWork", "deck" or "list".
    Q_PROPERTY(QString page READ page NOTIFY changed)
    Q_PROPERTY(int rule READ rule NOTIFY changed)
    Q_PROPERTY(bool pageCard READ pageCard NOTIFY changed)
    // "top", "trailing" or "none".
    Q_PROPERTY(QString transition READ transition NOTIFY changed)
    // The title of the page shown: the person's name, the meeting's title.
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY changed)
    Q_PROPERTY(ShortcutsSheet* shortcuts READ shortcuts CONSTANT)
    // The People page while it shows, made afresh (nothing picked) each time
    // it comes; null otherwise.
    Q_PROPERTY(QObject* people READ people NOTIFY changed)
    // The People column while it shows beside, made afresh (an empty query)
    // each time it comes; null otherwise.
    Q_PROPERTY(QObject* peopleColumn READ peopleColumn NOTIFY changed)
    // The day book's index while it shows, made afresh (an empty search)
    // each time it comes; null otherwise.
    Q_PROPERTY(QObject* bookIndex READ bookIndex NOTIFY changed)
    // The view of the person's page while the page is a person's, else null.
    Q_PROPERTY(QObject* personView READ personViewObject NOTIFY changed)
    // The Ask palette while it shows, made afresh (an empty field) each time
    // it comes; null otherwise.
    Q_PROPERTY(QObject* ask READ ask NOTIFY changed)
    // The day book in one column (BookViewState) while the history page
    // shows in the glass look, made afresh (today, an empty search) each
    // time it comes; null otherwise.
    Q_PROPERTY(QObject* book READ book NOTIFY changed)
    // History (HistoryModel) while the history page shows outside the glass
    // look, made afresh (an empty search, nothing open) each time it comes;
    // null otherwise.
    Q_PROPERTY(QObject* history READ history NOTIFY changed)
    // The open meeting's work while it shows, made afresh for each meeting
    // opened; null otherwise.
    Q_PROPERTY(QObject* meetingWork READ meetingWork NOTIFY changed)
    // The deck walk while it shows; null otherwise.
    Q_PROPERTY(QObject* deck READ deck NOTIFY changed)

  public:
    PanelPagesModel(AppModel& model, PanelViewState& state, QObject* parent = nullptr);

    void setInputs(const list::PanelListInputs& inputs);

    const list::MainAreaChoice& choice() const { return choice_; }
    QString page() const;
    int rule() const { return choice_.rule(); }
    bool pageCard() const { return choice_.pageCard; }
    QString transition() const;
    QString pageTitle() const;
    ShortcutsSheet* shortcuts() { return &sheet_; }
    QObject* people() const;
    QObject* peopleColumn() const;
    QObject* bookIndex() const;
    QObject* ask() const;
    QObject* book() const;
    QObject* history() const;
    QObject* meetingWork() const;
    QObject* deck() const;
    PersonViewModel* personView() const { return personView_; }
    QObject* personViewObject() const { return personView_; }

    // The shortcuts page's Close (and Escape): the page goes.
    Q_INVOKABLE void closeShortcuts();

  signals:
    void changed();

  private:
    void refresh();
    // Makes, turns or drops the person view for the page shown; true when
    // it made or dropped one.
    bool placePersonView();
    // Makes or drops the meeting's work for the page shown; true when it
    // made or dropped one.
    bool followMeetingWork(bool shown);

    AppModel& model_;
    PanelViewState& state_;
    bool hasPlan_ = false;
    bool menuGlass_ = false;
    list::MainAreaChoice choice_;
    QString title_;
    bool glassSea_ = false;
    ShortcutsSheet sheet_;
    PersonViewModel* personView_ = nullptr;
    std::vector<ShortcutRow> rows_;
    QPointer<PeoplePageModel> people_;
    QPointer<PeopleColumnModel> peopleColumn_;
    QPointer<day::BookIndexState> bookIndex_;
    QPointer<QObject> ask_;
    QPointer<day::BookViewState> book_;
    QPointer<day::HistoryModel> history_;
    QPointer<MeetingWorkView> meetingWork_;
    QPointer<DeckViewModel> deck_;
};

} // namespace brx
