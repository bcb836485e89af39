#pragma once

// What the main window shows and does, for MainWindow.qml to bind to: the
// look (to-do window, simple look or full look), the full look's layout for
// the window's width (shell/MainLayout.h), the pane beside the list
// (shell/SidePane.h) and the held send (windows/HeldSend.h). In the full look
// it keeps the menu state in step with the window, hands list keys asked for
// from the menu to the focused item, and keeps held sends as the focus
// moves. Links of the app's scheme and the opening of History bring the
// window back to today in every look.

#include "day/WindowBackdrop.h"
#include "card/CardView.h"
#include "itempanel/ItemPanel.h"
#include "itempanel/ItemSkyHeader.h"
#include "windows/HeldSend.h"
#include "shell/MainLayout.h"
#include "model/records/MenuPress.h"
#include "shell/SidePane.h"
#include "service/AgentPrompts.h"
#include "foundation/Timestamp.h"
#include "ui/SkySurprise.h"

#include <QDateTime>
#include <QObject>
#include <QRectF>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace brx {

class AppModel;
class ChangeHandler;
class PanelViewModel;
class MeetingPeoplePanelView;
Q_MOC_INCLUDE("panel/MeetingPeoplePanel.h")
class DayColumnView;
namespace day {
class DoneForTodayView;
} // namespace day
Q_MOC_INCLUDE("panel/PanelView.h")
Q_MOC_INCLUDE("day/DayColumn.h")
Q_MOC_INCLUDE("day/DoneForTodayView.h")

namespace list {
class TodoWindowModel;
} // namespace list
Q_MOC_INCLUDE("todo/TodoWindow.h")
namespace meetings {
class MeetingStore;
} // namespace meetings
namespace people {
class PersonPageModel;
} // namespace people
Q_MOC_INCLUDE("people/PersonPage.h")
namespace day {
class BookPageBesideModel;
} // namespace day
Q_MOC_INCLUDE("day/BookPageBeside.h")
namespace windows {
class KeyringWaitModel;
class OneListSidebarModel;
class SourceChipsModel;
class ProductHomesView;
class SimpleWindowModel;
class SurveyHostView;
} // namespace windows
Q_MOC_INCLUDE("windows/pages/ProductHomesView.h")
Q_MOC_INCLUDE("windows/KeyringWait.h")
Q_MOC_INCLUDE("windows/OneListViews.h")
Q_MOC_INCLUDE("windows/SurveySheet.h")
Q_MOC_INCLUDE("windows/SimpleWindow.h")

namespace shell {

// Opens a link of the app's scheme in the main window (shell/AppLinks.h),
// then brings the window back to the today home.
void openLinkInMainWindow(AppModel& model, const QString& text);

// The hand-over of a list key asked for from the menu to the focused item,
// when the window has an item panel (without one the list panel takes it as
// the key, while the window is the active one): nothing without a focused item, while
// the panel holds a send, for keys other than answer, next, previous, edit,
// later, done, put away and shortcuts, or while the day's plan is due. The
// Later action opens the item's Later picker (`askLater`); every other
// action is carried out on the item.
void handOverListKey(AppModel& model, const ListKey& key, bool holdsSend, const std::function<void()>& askLater);

class MainWindowState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window registry with the model")

  public:
    enum Look { Todo, Simple, Full };
    Q_ENUM(Look)

  private:
    // Set by the window.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)

    Q_PROPERTY(Look look READ look NOTIFY changed)
    Q_PROPERTY(double minimumWidth READ minimumWidth NOTIFY changed)
    Q_PROPERTY(double minimumHeight READ minimumHeight NOTIFY changed)
    // The content is hidden while the close of the day or the survey shows.
    Q_PROPERTY(bool covered READ covered NOTIFY changed)

    // The full look's layout.
    Q_PROPERTY(bool glass READ glass NOTIFY changed)
    Q_PROPERTY(bool sidebarShown READ sidebarShown NOTIFY changed)
    Q_PROPERTY(bool sidebarCompact READ sidebarCompact NOTIFY changed)
    Q_PROPERTY(double sidebarWidth READ sidebarWidth NOTIFY changed)
    // The one-list sidebar in place of the product sidebar.
    Q_PROPERTY(bool oneListSidebar READ oneListSidebar NOTIFY changed)
    Q_PROPERTY(bool oneListChrome READ oneListChrome NOTIFY changed)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY changed)
    Q_PROPERTY(bool showsToday READ showsToday NOTIFY changed)
    Q_PROPERTY(bool dayBeside READ dayBeside NOTIFY changed)
    Q_PROPERTY(bool detailBeside READ detailBeside NOTIFY changed)
    Q_PROPERTY(bool twoPanes READ twoPanes NOTIFY changed)
    Q_PROPERTY(bool dayColumn READ dayColumn NOTIFY changed)
    Q_PROPERTY(double dayColumnWidth READ dayColumnWidth NOTIFY changed)
    // The list panel's fixed width; 0 when it takes the rest of the row.
    Q_PROPERTY(double listPanelWidth READ listPanelWidth NOTIFY changed)
    Q_PROPERTY(double sidePaneWidth READ sidePaneWidth NOTIFY changed)
    // Where the paper under the day column's hairline and the pane starts.
    Q_PROPERTY(double paperTop READ paperTop NOTIFY changed)
    // The glass sky draws its beach: from the window's first showing on,
    // so that the beach comes in with its fade over the first frame's sky,
    // as it does on every later change.
    Q_PROPERTY(bool beach READ beach NOTIFY beachChanged)
    Q_PROPERTY(bool listIsClearNow READ listIsClearNow NOTIFY changed)
    // The glass sea's height (0 to 0.9), whether it shows (on Today's home
    // only) and whether the morning's plan is due (the sun rises then).
    Q_PROPERTY(double seaVesk READ seaVesk NOTIFY changed)
    Q_PROPERTY(bool seaShown READ seaShown NOTIFY changed)
    Q_PROPERTY(bool planDue READ planDue NOTIFY changed)

    // The item panel handed to the list panel.
    Q_PROPERTY(bool itemPanel READ itemPanel NOTIFY changed)
    Q_PROPERTY(bool holdsSend READ holdsSend NOTIFY changed)
    Q_PROPERTY(int laterAsked READ laterAsked NOTIFY changed)
    Q_PROPERTY(QString heldId READ heldId NOTIFY changed)
    Q_PROPERTY(QString heldNext READ heldNext NOTIFY changed)
    // The item that has the focus in the list.
    Q_PROPERTY(QString focusedId READ focusedId NOTIFY changed)
    // The list panel of the list column.
    Q_PROPERTY(brx::PanelViewModel* listPanel READ listPanel CONSTANT)
    // The closing of the day over the content.
    Q_PROPERTY(brx::day::DoneForTodayView* doneForToday READ doneForToday CONSTANT)
    // The survey over the content.
    Q_PROPERTY(brx::windows::SurveyHostView* survey READ survey CONSTANT)
    // The day column beside the list.
    Q_PROPERTY(brx::DayColumnView* dayColumnView READ dayColumnView CONSTANT)

    // The pane beside the list.
    Q_PROPERTY(QString paneShows READ paneShows NOTIFY changed)
    // What identifies the pane's content; a new one comes in with a fade.
    Q_PROPERTY(QString paneIdentity READ paneIdentity NOTIFY paneIdentityChanged)
    Q_PROPERTY(QString paneItemId READ paneItemId NOTIFY changed)
    Q_PROPERTY(QString paneItemTitle READ paneItemTitle NOTIFY changed)
    Q_PROPERTY(QString paneItemCounterpart READ paneItemCounterpart NOTIFY changed)
    // The card of the pane's item, in the detail layout; null without one.
    Q_PROPERTY(brx::LoopCardView* paneCard READ paneCard NOTIFY changed)
    // The page of the person the pane shows.
    Q_PROPERTY(brx::people::PersonPageModel* personPage READ personPage CONSTANT)
    Q_PROPERTY(QObject* chatPlaces READ chatPlaces CONSTANT)
    // The book's page while the pane shows the book; null otherwise.
    Q_PROPERTY(brx::day::BookPageBesideModel* bookPage READ bookPage NOTIFY changed)
    // The sidebar of homes and the page of the chosen one.
    Q_PROPERTY(brx::windows::ProductHomesView* homes READ homes CONSTANT)
    // The one-list look's sidebar of places, and the source chips it hands
    // to the list panel.
    Q_PROPERTY(brx::windows::OneListSidebarModel* places READ places CONSTANT)
    Q_PROPERTY(brx::windows::SourceChipsModel* sourceChips READ sourceChips CONSTANT)
    // The people of the meeting the pane shows.
    Q_PROPERTY(brx::MeetingPeoplePanelView* meetingPeople READ meetingPeople CONSTANT)
    Q_PROPERTY(bool backPillShown READ backPillShown NOTIFY changed)
    Q_PROPERTY(QString backPillName READ backPillName NOTIFY changed)
    Q_PROPERTY(QString backPillTooltip READ backPillTooltip NOTIFY changed)
    Q_PROPERTY(QString emptyCaption READ emptyCaption NOTIFY changed)
    Q_PROPERTY(bool beachClear READ beachClear NOTIFY changed)
    Q_PROPERTY(int beachClosedToday READ beachClosedToday NOTIFY changed)
    Q_PROPERTY(QString beachAbove READ beachAboveText NOTIFY changed)
    Q_PROPERTY(QVariantList beachShells READ beachShells NOTIFY changed)
    Q_PROPERTY(QDateTime beachNow READ beachNow NOTIFY changed)
    Q_PROPERTY(int beachSeason READ beachSeason NOTIFY changed)
    Q_PROPERTY(bool chatOverBeach READ chatOverBeach NOTIFY changed)
    // The glass beach's hint pill (empty for none) and its numbers.
    Q_PROPERTY(QString beachHint READ beachHint NOTIFY changed)
    Q_PROPERTY(QVariantMap beachHintLook READ beachHintLook CONSTANT)
    // The bottle on the glass beach's sand ({"id", "title", "note"}, empty
    // for none: none while anything needs the user), and whether the sky
    // over it is the night's.
    Q_PROPERTY(QVariantMap beachBottle READ beachBottle NOTIFY changed)
    Q_PROPERTY(bool bottleNight READ bottleNight NOTIFY changed)

    Q_PROPERTY(brx::SignInHandoffPrompt* signInPrompt READ signInPrompt CONSTANT)
    // In place of every look while the saved files wait for their key.
    Q_PROPERTY(brx::windows::KeyringWaitModel* keyringWait READ keyringWait CONSTANT)
    // The item panel of the pane: its item, look and states.
    Q_PROPERTY(brx::ItemPanelModel* itemBody READ itemBody CONSTANT)
    // The band over the pane's item panel.
    Q_PROPERTY(brx::ItemSkyHeaderView* skyHeader READ skyHeader CONSTANT)
    // The sky behind the two panes.
    Q_PROPERTY(brx::WindowSkyView* windowSky READ windowSky CONSTANT)
    // The to-do window's state while the to-do look shows; null otherwise.
    Q_PROPERTY(brx::list::TodoWindowModel* todoWindow READ todoWindow NOTIFY changed)
    // The simple look's window, alive while that look shows.
    Q_PROPERTY(brx::windows::SimpleWindowModel* simpleWindow READ simpleWindow NOTIFY changed)

  public:
    // `width`: the window's width as it is made, so that the state is laid
    // out once for it, before the window's items are made for it.
    explicit MainWindowState(AppModel& model, QObject* parent = nullptr, double width = 0);
    ~MainWindowState() override;

    double width() const { return width_; }
    void setWidth(double width);
    bool active() const { return active_; }
    void setActive(bool active);

    Look look() const { return look_; }
    double minimumWidth() const;
    double minimumHeight() const;
    bool covered() const { return covered_; }

    const MainLayout& layout() const { return layout_; }
    bool glass() const { return layout_.glass; }
    bool sidebarShown() const { return layout_.sidebarShown; }
    bool sidebarCompact() const { return layout_.sidebarCompact; }
    double sidebarWidth() const { return layout_.sidebarWidth; }
    bool oneListSidebar() const { return oneList_; }
    bool oneListChrome() const { return layout_.sidebarShown && layout_.glass && oneList_; }
    double contentWidth() const { return layout_.contentWidth; }
    bool showsToday() const { return layout_.showsToday; }
    bool dayBeside() const { return layout_.dayBeside; }
    bool detailBeside() const { return layout_.detailBeside; }
    bool twoPanes() const { return layout_.twoPanes; }
    bool dayColumn() const { return layout_.dayColumn; }
    double dayColumnWidth() const { return layout_.dayColumnWidth; }
    double listPanelWidth() const { return layout_.listPanelWidth.value_or(0); }
    double sidePaneWidth() const { return layout_.sidePaneWidth; }
    double paperTop() const { return paperTopInset(listIsClearNow_); }
    bool beach() const { return beach_ && everShown_; }
    bool listIsClearNow() const { return listIsClearNow_; }
    double seaVesk() const { return seaVesk_; }
    bool seaShown() const { return seaShown_; }
    bool planDue() const { return planDue_; }

    bool itemPanel() const { return layout_.itemPanel; }
    bool holdsSend() const { return heldItem_.has_value(); }
    int laterAsked() const { return laterAsked_; }
    const std::optional<HeldSend>& heldSend() const { return heldSend_; }
    QString heldId() const { return heldSend_ ? heldSend_->id : QString(); }
    QString heldNext() const { return heldSend_ ? heldSend_->next.value_or(QString()) : QString(); }
    QString focusedId() const { return focusedId_; }
    PanelViewModel* listPanel() const { return listPanel_; }
    day::DoneForTodayView* doneForToday() const { return doneForToday_; }
    windows::SurveyHostView* survey() const { return survey_; }
    // Made when first asked for: only the paper look's day column shows it.
    DayColumnView* dayColumnView() const;

    const SidePaneContent& pane() const { return pane_; }
    QString paneShows() const;
    QString paneIdentity() const { return pane_.identity(); }
    QString paneItemId() const { return pane_.item ? pane_.item->id : QString(); }
    QString paneItemTitle() const;
    QString paneItemCounterpart() const { return pane_.item ? pane_.item->counterpart : QString(); }
    LoopCardView* paneCard() const { return paneCard_; }
    bool backPillShown() const { return backPill_.has_value(); }
    QString backPillName() const { return backPill_ ? backPill_->name : QString(); }
    QString backPillTooltip() const { return backPill_ ? backPill_->tooltip : QString(); }
    QString emptyCaption() const { return emptyCaption_; }
    bool beachClear() const { return beachClear_; }
    int beachClosedToday() const { return beachClosedToday_; }
    QString beachAboveText() const;
    // Today's shells on the beach's sand.
    QVariantList beachShells() const { return beachShells_; }
    // The beach's minute, and its seasonal visitor (-1 for none): none
    // while the list is clear now with shells on the sand.
    QDateTime beachNow() const { return QDateTime::fromSecsSinceEpoch(qint64(beachNow_.unixSeconds())); }
    int beachSeason() const { return beachSeason_ ? int(*beachSeason_) : -1; }
    // The chat place over the beach: while the context may be searched.
    bool chatOverBeach() const { return chatOverBeach_; }
    QString beachHint() const { return beachHint_; }
    // The text's padding at the sides and above and below, and the pill's
    // room at the sides and below.
    static QVariantMap beachHintLook();
    QVariantMap beachBottle() const { return beachBottle_; }
    bool bottleNight() const { return bottleNight_; }
    // The user put the note of bottle `id` away: it never washes up again.
    Q_INVOKABLE void markBottleOpened(const QString& id);
    // Where the open note lies in a beach `width` wide.
    Q_INVOKABLE static QRectF bottleNotePlace(double width);

    SignInHandoffPrompt* signInPrompt() const { return signInPrompt_; }
    windows::KeyringWaitModel* keyringWait() const { return keyringWait_; }
    ItemPanelModel* itemBody() const { return itemBody_; }
    people::PersonPageModel* personPage() const { return personPage_; }
    // The chat places of this window (chat/ChatHubPlaces.h).
    QObject* chatPlaces() const { return chatPlaces_; }
    MeetingPeoplePanelView* meetingPeople() const { return meetingPeople_; }
    day::BookPageBesideModel* bookPage() const { return bookPage_; }
    windows::ProductHomesView* homes() const { return homes_; }
    windows::OneListSidebarModel* places() const { return places_; }
    windows::SourceChipsModel* sourceChips() const { return sourceChips_; }
    ItemSkyHeaderView* skyHeader() const { return skyHeader_; }
    WindowSkyView* windowSky() const { return windowSky_; }
    list::TodoWindowModel* todoWindow() const { return todoWindow_; }
    windows::SimpleWindowModel* simpleWindow() const { return simpleWindow_; }

    // The window shows: the list counts as opened in the window.
    Q_INVOKABLE void appeared();
    // The window went: the menus no longer have it as the active window.
    Q_INVOKABLE void disappeared();
    // The item panel's actions: open the Later picker; drop the held send.
    Q_INVOKABLE void askLater();
    Q_INVOKABLE void letGo();
    // A key pressed on the list (Qt's key code, the text typed and the
    // modifiers held; shell/PanelKeys.h); true when it stops at the list.
    Q_INVOKABLE bool listKeyPressed(int key, const QString& text, int modifiers);
    // The pane gives the keyboard back to the list.
    Q_INVOKABLE void refocusList();
    // The back pill: the person's page shows again.
    Q_INVOKABLE void backToPerson();
    // The item body's shortcuts button.
    Q_INVOKABLE void showShortcuts();
    Q_INVOKABLE void openLink(const QString& text);

  signals:
    void changed();
    void paneIdentityChanged();
    // The pane is about to show other content: told while it still shows
    // the old, for its view to fade that out over the new.
    void paneWillChange();
    void beachChanged();

  private:
    void recompute();
    void recomputeSoon();
    void focusMoved();
    void menuChanged();
    void historyChanged();
    void writeMenu();
    // What opens the pane's Later picker; empty while no item panel shows.
    std::function<void()> laterPicker();

    AppModel& model_;
    SignInHandoffPrompt* signInPrompt_;
    windows::KeyringWaitModel* keyringWait_;
    ItemPanelModel* itemBody_;
    PanelViewModel* listPanel_;
    day::DoneForTodayView* doneForToday_;
    windows::SurveyHostView* survey_;
    mutable DayColumnView* dayColumnView_ = nullptr;
    ItemSkyHeaderView* skyHeader_;
    WindowSkyView* windowSky_ = nullptr;
    meetings::MeetingStore* meetingStore_; // the model's (meetings/RecordedNotes.h)
    people::PersonPageModel* personPage_;
    QObject* chatPlaces_ = nullptr;
    MeetingPeoplePanelView* meetingPeople_;
    day::BookPageBesideModel* bookPage_ = nullptr;
    windows::ProductHomesView* homes_;
    windows::OneListSidebarModel* places_;
    windows::SourceChipsModel* sourceChips_;
    std::shared_ptr<ChangeHandler> tracking_;
    bool recomputeQueued_ = false;

    double width_ = 0;
    bool active_ = false;
    bool shown_ = false;
    // The window has shown once: its items are made. The list panel takes
    // the one-list chrome only from then on, as a change (its top row, made
    // with the source chips at once, meets the list column's height in a
    // binding loop), and the sky its beach.
    bool everShown_ = false;

    Look look_ = Full;
    list::TodoWindowModel* todoWindow_ = nullptr;
    windows::SimpleWindowModel* simpleWindow_ = nullptr;
    bool covered_ = false;
    bool oneList_ = false;
    MainLayout layout_;
    bool beach_ = false;
    bool listIsClearNow_ = false;
    double seaVesk_ = 0;
    bool seaShown_ = true;
    bool planDue_ = false;
    bool peopleWasOpen_ = false;
    bool historyWasOpen_ = false;

    std::optional<HeldSend> heldSend_;
    // The held send's item while it is still sending (wide window without
    // the previous item view only).
    std::optional<Loop> heldItem_;
    std::optional<QString> lastFocus_;
    QString focusedId_;
    std::optional<MenuPress> lastPress_;
    int laterAsked_ = 0;

    SidePaneContent pane_;
    LoopCardView* paneCard_ = nullptr;
    std::optional<BackPill> backPill_;
    QString emptyCaption_;
    bool beachClear_ = false;
    int beachClosedToday_ = 0;
    QVariantList beachShells_;
    Timestamp beachNow_;
    std::optional<Season> beachSeason_;
    BeachAbove beachAbove_ = BeachAbove::sky;
    bool chatOverBeach_ = false;
    QString beachHint_;
    QVariantMap beachBottle_;
    bool bottleNight_ = false;
};

} // namespace shell
} // namespace brx
