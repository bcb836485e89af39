#pragma once

// The list panel's root: the one view that is both the tray's drop-down and
// the main window's list column. It works out the inputs of the list once
// per change (which cards, which promise groups, whether a plan shows),
// the header's words, the row of tabs or chips, the frame's numbers and the
// members of the list column, and hands the inputs down by value. It owns
// the panel's presentation state (panel/PanelViewState.h), takes the
// panel's keys and tells the model when the list was opened or looked at.
//
//   PanelView { panel: <PanelViewModel> }   // panel/qml/PanelView.qml

#include "panel/PanelViewState.h"
#include "ui/ToldValues.h"
#include "model/Loop.h"
#include "model/records/ListSource.h"

#include "foundation/SoonOnce.h"

#include <QObject>
#include <QScopedValueRollback>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class ChangeHandler;
class PanelListAreaModel;
Q_MOC_INCLUDE("panel/PanelListArea.h")
class PanelListSectionsModel;
Q_MOC_INCLUDE("panel/PanelListSections.h")
class ListNoticesModel;
Q_MOC_INCLUDE("panel/ListNoticesView.h")
class PanelFooterModel;
Q_MOC_INCLUDE("panel/PanelFooter.h")
class GlassTabsModel;
class GlassGlanceToolsModel;
Q_MOC_INCLUDE("panel/GlassTabs.h")
class HorizonHeaderModel;
Q_MOC_INCLUDE("ui/HorizonHeader.h")
class PanelPagesModel;
Q_MOC_INCLUDE("panel/PanelPages.h")
class ToastAnnouncer;
Q_MOC_INCLUDE("ui/RowMenus.h")
class UserDefaults;
class WindowButtonModel;
Q_MOC_INCLUDE("panel/WindowButton.h")

namespace chat {
class ChatPlacesModel;
} // namespace chat

namespace list {

// The tray's drop-down in one of the newer looks: not in the window, and
// either the simple window look without the classic look, or the glass look.
bool menuGlass(const AppModel& model, const PanelViewState& place);
// `menuGlass` with the glass sea drawn around the panel.
bool menuGlassSea(const AppModel& model, const PanelViewState& place);

// The glass window shows one of its pages beside the list.
bool glassPageBeside(const AppModel& model);

// The inputs of the list for the panel at `place`, worked out afresh.
PanelListInputs computeListInputs(AppModel& model, const PanelViewState& place);

// The header's title and subtitle.
struct HeaderWords {
    QString title;
    QString subtitle;
    friend bool operator==(const HeaderWords&, const HeaderWords&) = default;
};
HeaderWords headerWords(AppModel& model, const PanelViewState& place, const PanelListInputs& inputs);

// The row between the header and the list column: none, the one-list
// window's source chips, or the glass tabs.
enum class TopRow { none, sourceChips, glassTabs };
TopRow topRow(const AppModel& model, const PanelViewState& place);

// The panel's outer frame: a fixed width in the tray (0 when free), the
// window's least size, and whether the window's paper is drawn behind.
struct PanelFrame {
    double width = 0;
    double minimumWidth = 0;
    double minimumHeight = 0;
    bool paper = false;
    friend bool operator==(const PanelFrame&, const PanelFrame&) = default;
};
inline constexpr double kTrayPanelWidth = 392;
PanelFrame panelFrame(const AppModel& model, const PanelViewState& place);

// The members of the list column, top to bottom.
enum class ColumnMember { mainArea, notices, planAskBar, bottomCard };
std::vector<ColumnMember> columnMembers(const AppModel& model, const PanelListInputs& inputs);

// The user-defaults key of the day review's first state.
inline const char* const kShowDayReviewKey = "BrenvixShowDayReview";
// The day review's first state: the Bool stored under kShowDayReviewKey,
// false without one.
bool showsDayReviewAtStart(const UserDefaults* defaults);

} // namespace list

class PanelViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host with the model")

    // Where the panel sits, set by its host.
    Q_PROPERTY(bool inWindow READ inWindow CONSTANT)
    Q_PROPERTY(bool dayBeside READ dayBeside WRITE setDayBeside NOTIFY changed)
    Q_PROPERTY(bool detailBeside READ detailBeside WRITE setDetailBeside NOTIFY changed)
    Q_PROPERTY(bool twoPanes READ twoPanes WRITE setTwoPanes NOTIFY changed)
    Q_PROPERTY(bool glassSea READ glassSea WRITE setGlassSea NOTIFY changed)
    Q_PROPERTY(bool oneListChrome READ oneListChrome WRITE setOneListChrome NOTIFY changed)
    // The panel's window is the active one (set by the view).
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY changed)
    // The list has the keyboard (set by the view).
    Q_PROPERTY(bool panelFocused READ panelFocused WRITE setPanelFocused NOTIFY changed)
    // Another item of the window has the keyboard (set by the view).
    Q_PROPERTY(bool keysElsewhere READ keysElsewhere WRITE setKeysElsewhere NOTIFY changed)

    Q_PROPERTY(bool menuGlass READ menuGlass NOTIFY changed)
    Q_PROPERTY(bool menuGlassSea READ menuGlassSea NOTIFY changed)
    Q_PROPERTY(bool finalList READ finalList NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // The horizon header over the panel, with the header's words.
    Q_PROPERTY(brx::HorizonHeaderModel* header READ header CONSTANT)
    // The header's corner button that opens the main window.
    Q_PROPERTY(bool windowButton READ windowButton NOTIFY changed)
    Q_PROPERTY(brx::WindowButtonModel* windowButtonModel READ windowButtonModel CONSTANT)
    Q_PROPERTY(bool sky READ sky NOTIFY changed)
    Q_PROPERTY(QString topRow READ topRowName NOTIFY changed)
    // The source chips of the one-list window's top row, handed in by the
    // window that draws them (null in the tray), and their room: padding at
    // the sides and on top.
    Q_PROPERTY(QObject* sourceChips READ sourceChips NOTIFY changed)
    Q_PROPERTY(double chipsSidePadding READ chipsSidePadding CONSTANT)
    Q_PROPERTY(double chipsTopPadding READ chipsTopPadding CONSTANT)
    Q_PROPERTY(double chipsHeight READ chipsHeight CONSTANT)
    Q_PROPERTY(double frameWidth READ frameWidth NOTIFY changed)
    Q_PROPERTY(double minimumWidth READ minimumWidth NOTIFY changed)
    Q_PROPERTY(double minimumHeight READ minimumHeight NOTIFY changed)
    Q_PROPERTY(bool paper READ paper NOTIFY changed)
    // The list column's members, by name, top to bottom.
    Q_PROPERTY(QStringList columnMembers READ columnMemberNames NOTIFY changed)
    Q_PROPERTY(bool planAskBar READ planAskBar NOTIFY changed)
    Q_PROPERTY(bool listPaneOn READ listPaneOn NOTIFY changed)
    // The main area's pages, the list area and the list's parts.
    Q_PROPERTY(brx::PanelPagesModel* pages READ pages CONSTANT)
    Q_PROPERTY(brx::PanelListAreaModel* area READ area CONSTANT)
    Q_PROPERTY(brx::PanelListSectionsModel* sections READ sections CONSTANT)
    // The notices under the main area, and the footer bar.
    Q_PROPERTY(brx::ListNoticesModel* notices READ notices CONSTANT)
    Q_PROPERTY(brx::PanelFooterModel* footer READ footer CONSTANT)
    Q_PROPERTY(brx::GlassTabsModel* tabs READ tabs CONSTANT)
    // The chat places of the tabs' square button (chat/ChatHubPlaces.h),
    // and whether the button stands beside the tabs: in the window while no
    // item pane stands beside the list.
    Q_PROPERTY(QObject* chatPlaces READ chatPlaces CONSTANT)
    Q_PROPERTY(bool tabsChat READ tabsChat NOTIFY changed)
    // The glance's search and History buttons and its list menu.
    Q_PROPERTY(brx::GlassGlanceToolsModel* glanceTools READ glanceTools CONSTANT)
    // Reads each new notice aloud while the panel's window is the active one.
    Q_PROPERTY(brx::ToastAnnouncer* announcer READ announcer CONSTANT)
    // Raised each time the list is to take the keyboard.
    Q_PROPERTY(int focusAsked READ focusAsked NOTIFY focusAskedChanged)

  public:
    // A key press on the list: Qt's key code, the text and the modifiers;
    // true when the key stops at the list.
    using KeyHandler = std::function<bool(int key, const QString& text, int modifiers)>;

    PanelViewModel(AppModel& model, bool inWindow, QObject* parent = nullptr);
    ~PanelViewModel() override;

    PanelViewState& state() { return *state_; }
    const list::PanelListInputs& inputs() const { return inputs_; }
    AppModel& model() const { return model_; }

    // What the panel's keys do; without one no key stops at the list.
    void setKeyHandler(KeyHandler keys) { keys_ = std::move(keys); }

    bool inWindow() const { return state_->inWindow; }
    bool dayBeside() const { return state_->dayBeside; }
    void setDayBeside(bool on) { place(&PanelViewState::dayBeside, on); }
    bool detailBeside() const { return state_->detailBeside; }
    void setDetailBeside(bool on) { place(&PanelViewState::detailBeside, on); }
    bool twoPanes() const { return state_->twoPanes; }
    void setTwoPanes(bool on) { place(&PanelViewState::twoPanes, on); }
    bool glassSea() const { return state_->glassSea; }
    void setGlassSea(bool on) { place(&PanelViewState::glassSea, on); }
    bool oneListChrome() const { return state_->oneListChrome; }
    void setOneListChrome(bool on) { place(&PanelViewState::oneListChrome, on); }
    // Where the panel sits, all at once: the list is worked out once for
    // whatever of it moved, not once for each.
    struct Place {
        bool dayBeside = false;
        bool detailBeside = false;
        bool twoPanes = false;
        bool glassSea = false;
        bool oneListChrome = false;
    };
    void setPlace(const Place& place);
    bool windowActive() const { return windowActive_; }
    void setWindowActive(bool active);
    bool panelFocused() const { return panelFocused_; }
    // The list keeps the keyboard: when it loses it in the active window
    // and no other item took it, it takes it back.
    void setPanelFocused(bool focused);
    bool keysElsewhere() const { return keysElsewhere_; }
    void setKeysElsewhere(bool elsewhere);

    bool menuGlass() const { return menuGlass_; }
    bool menuGlassSea() const { return menuGlassSea_; }
    bool finalList() const { return state_->twoPanes || menuGlassSea_; }
    QString title() const { return words_.title; }
    QString subtitle() const { return words_.subtitle; }
    HorizonHeaderModel* header() const { return header_; }
    bool windowButton() const { return !state_->inWindow && !menuGlass_; }
    WindowButtonModel* windowButtonModel() const { return windowButton_; }
    bool sky() const { return menuGlassSea_; }
    QObject* sourceChips() const { return sourceChips_; }
    void setSourceChips(QObject* chips);
    static double chipsSidePadding() { return 8; }
    static double chipsTopPadding() { return 10; }
    // A chip's height (windows/OneListViews.h).
    static double chipsHeight() { return 28; }
    list::TopRow topRow() const { return topRow_; }
    QString topRowName() const;
    const list::PanelFrame& frame() const { return frame_; }
    double frameWidth() const { return frame_.width; }
    double minimumWidth() const { return frame_.minimumWidth; }
    double minimumHeight() const { return frame_.minimumHeight; }
    bool paper() const { return frame_.paper; }
    const std::vector<list::ColumnMember>& members() const { return members_; }
    QStringList columnMemberNames() const;
    bool planAskBar() const;
    bool listPaneOn() const { return inputs_.listPaneOn; }
    PanelPagesModel* pages() const { return pages_; }
    PanelListAreaModel* area() const { return area_; }
    PanelListSectionsModel* sections() const { return sections_; }
    ListNoticesModel* notices() const { return notices_; }
    PanelFooterModel* footer() const { return footer_; }
    GlassTabsModel* tabs() const { return tabs_; }
    QObject* chatPlaces() const;
    bool tabsChat() const { return state_->inWindow && !state_->detailBeside; }
    GlassGlanceToolsModel* glanceTools() const { return glanceTools_; }
    ToastAnnouncer* announcer() const { return announcer_; }
    int focusAsked() const { return focusAsked_; }

    // The panel took its place and shows: it takes the keyboard, and in the
    // tray the list counts as opened.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE bool keyPressed(int key, const QString& text, int modifiers);
    // The list column's measured height.
    Q_INVOKABLE void setColumnHeight(double height);
    // The header's window button: the main window opens in front.
    Q_INVOKABLE void openMainWindow();
    // Asks the list to take the keyboard (the host gives the keys back).
    Q_INVOKABLE void askFocus();

  signals:
    void changed();
    void focusAskedChanged();

  private:
    template <typename T> void place(T PanelViewState::*field, T value) {
        if (state_->*field == value)
            return;
        const QScopedValueRollback hold(placing_, true);
        state_->set(field, value);
        recompute();
    }
    void recompute();
    void recomputeSoon();
    void keepKeys();
    // Tells of a change when a value the panel shows differs from the last
    // told: the model's start recomputes the panel many times over with
    // nothing the panel shows changed.
    void tellIfChanged();

    AppModel& model_;
    PanelViewState* state_;
    PanelPagesModel* pages_;
    PanelListAreaModel* area_;
    PanelListSectionsModel* sections_;
    ListNoticesModel* notices_;
    PanelFooterModel* footer_;
    GlassTabsModel* tabs_;
    chat::ChatPlacesModel* chatPlaces_;
    GlassGlanceToolsModel* glanceTools_;
    HorizonHeaderModel* header_;
    ToastAnnouncer* announcer_;
    WindowButtonModel* windowButton_ = nullptr;
    KeyHandler keys_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
    bool windowActive_ = false;
    bool panelFocused_ = false;
    bool keysElsewhere_ = false;
    int focusAsked_ = 0;

    list::PanelListInputs inputs_;
    bool menuGlass_ = false;
    bool menuGlassSea_ = false;
    list::HeaderWords words_;
    list::TopRow topRow_ = list::TopRow::none;
    QObject* sourceChips_ = nullptr;
    list::PanelFrame frame_;
    std::vector<list::ColumnMember> members_;
    bool pageWasOpen_ = false;
    bool otherPageWasOpen_ = false;
    ToldValues told_;
    // Where the panel sits is being set: what it shows is told once worked
    // out for the new place.
    bool placing_ = false;
};

} // namespace brx
