#pragma once

// The list area of the panel: in two-pane layouts a day row on top (the glass
// day card, or the next meeting), then the scrolling list of cards. How tall
// the list may grow in the tray's drop-down, its margins and edge fades, the
// scroll flags the panel keeps, which card rows show, how the list answers a
// change of the focused card, and the toast at its foot.

#include "foundation/Timestamp.h"
#include "panel/PanelListParts.h"
#include "panel/PanelViewState.h"
#include "model/Loop.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"

#include <QDateTime>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class DaySectionView;
Q_MOC_INCLUDE("day/DaySection.h")
class GlassDayCardView;
Q_MOC_INCLUDE("day/GlassDayCard.h")
class NextMeetingRowView;
Q_MOC_INCLUDE("day/NextMeetingRow.h")

namespace list {

// The tallest the tray's list grows: 432 points while the list counts as
// clear, else 560.
double listHeightCap(bool listClear);

// Where the list area sits and what it measured.
struct ListAreaPlace {
    bool inWindow = false;
    bool twoPanes = false;
    bool glassSea = false;
    bool listPaneOn = false;
    bool listClear = false;      // the list counts as clear now
    double contentHeight = 300;  // the scrolled content's laid-out height
};

// The list's frame and the scrolled content's layout.
struct ListAreaFrame {
    // The list's height in the tray: the content's, at least 120 and at most
    // the cap. None in the window, where the list fills its pane.
    std::optional<double> height;
    double topMargin = 0;    // 4 in a glass pane
    double bottomMargin = 0; // 28 in the window; 96 in the tray once the content outgrows the cap
    double spacing = 8;      // between the sections: 2 in two panes
    double padding = 12;     // around the sections: 8 in two panes
    // The content's widest, in the window without the glass look.
    std::optional<double> widthLimit;
    // Scroll indicators show (never in the two-pane glass layout).
    bool indicators = true;
    friend bool operator==(const ListAreaFrame&, const ListAreaFrame&) = default;
};
ListAreaFrame listAreaFrame(const ListAreaPlace& place);

// The heights of the list's edge fades: at the top 18 in a glass pane (28
// otherwise) while scrolled, at the bottom 22 in a glass pane (14 otherwise)
// while more lies below; 0 when not.
struct ListFades {
    double top = 0;
    double bottom = 0;
    friend bool operator==(const ListFades&, const ListFades&) = default;
};
ListFades listFades(bool listPaneOn, bool listScrolled, bool moreBelow);

// A card row's place in the scrolled content.
struct RowRect {
    QString id;
    QRectF rect;
};

// The ids of the rows of which at least `threshold` of their height lies
// inside `viewport` (the list scrolls only up and down, so only heights
// count); a row without height never counts.
QSet<QString> visibleIds(const std::vector<RowRect>& rows, const QRectF& viewport, double threshold);

// The focused card when it is in the shown list; none otherwise.
std::optional<QString> focusedInList(const std::vector<Loop>& listLoops, const std::optional<QString>& focused);

// The meeting to pin above the list: the meeting of the moment, else the
// next one today; none when the plan already has a section for it.
std::optional<Meeting> pinnedMeeting(const AppModel& model, const std::optional<GamePlan>& plan);

// The day row on top of the list, in two panes only: the glass day card in
// the glass-sea look, else the next meeting when one is pinned.
enum class DayRow { none, glassDayCard, nextMeeting };
DayRow dayRow(bool twoPanes, bool glassSea, bool pinned);

// The ids of the cards the list shows, in the order it shows them: the
// rows of its sections' stacks (so a card that a fold, a section's own
// condition or the day's end hides is never among them).
std::vector<QString> shownCardIDs(const std::vector<ListSection>& sections);
std::vector<QString> shownCardIDs(AppModel& model, const PanelViewState& state, const PanelListInputs& inputs);

// The folded lists to open so that a card shows, each decided on its own:
// the needs-you cards (by promise groups, those of the first group the user
// owes), the follow-ups and the team inbox, each when the card is 7th or
// later there and the list is folded.
struct Unfold {
    bool showAll = false;
    bool showAllWaiting = false;
    bool showAllTeam = false;
    friend bool operator==(const Unfold&, const Unfold&) = default;
};
Unfold unfoldToReveal(const QString& id, const PanelViewState& state, const PanelListInputs& inputs);

// Where the list scrolls to show a card: with a detail beside the list, or
// when the card is already on screen, the card itself with the least move;
// else the card before it (when it has one in `shown`) to the top, so one
// card of context shows above it.
struct ScrollTarget {
    QString id;
    bool toTop = false;
    friend bool operator==(const ScrollTarget&, const ScrollTarget&) = default;
};
ScrollTarget scrollToCard(const QString& id, const PanelViewState& state, const std::vector<QString>& shown);

// What the list does when the focused card changes: the folded lists to
// open, and the card to scroll to (to the top of the view, or only into it).
struct Reveal {
    bool showAll = false;
    bool showAllWaiting = false;
    bool showAllTeam = false;
    QString scrollTo;
    bool toTop = false;
    friend bool operator==(const Reveal&, const Reveal&) = default;
};

// Nothing for no card or while the day's plan is due; else the unfolding
// and the scroll target above. `shown` is the list's order once unfolded.
// For tests: the list area applies the unfolding (unfoldToReveal) before it
// works out the order it scrolls in (scrollToCard).
std::optional<Reveal> revealFocused(const std::optional<QString>& id, bool planDueHere, const PanelViewState& state,
                                    const PanelListInputs& inputs, const std::vector<QString>& shown);

// The scroll offset that shows `row`: its top at the view's top (`toTop`),
// else the least move that brings it into view; within the content.
double scrollOffsetFor(const QRectF& row, bool toTop, double offset, double viewHeight, double contentHeight);

// The toast shows on the list: not in the two-pane glass layout (its bar
// shows it), and only while it is still up at `now`.
bool toastOnList(bool twoPanes, bool glassSea, const std::optional<Toast>& toast, Timestamp now);

// The bottom of the panel, under the notices: the day column (two panes
// without the glass look), the separator and the footer bar.
enum class BottomSeparator : std::uint8_t {
    none,    // two panes in the glass look
    bar,     // two panes: a bar of the rule colour
    divider, // one pane: a divider, faded
};
struct ListBottom {
    bool dayColumn = false;
    BottomSeparator separator = BottomSeparator::divider;
    double separatorHeight = 1;
    double separatorOpacity = 0.6;
    friend bool operator==(const ListBottom&, const ListBottom&) = default;
};
ListBottom listBottom(bool twoPanes, bool glassSea);

// What lies behind the list: the list's paper in two panes; the glance sky
// behind the glass tools of a compact list; else, in the tray's one pane,
// the sky's glow. In the main window's single pane nothing is drawn behind
// the list: its cards are see-through and their quieter words would not read
// on the glow.
enum class ListBackground : std::uint8_t { paper, glanceSky, skyGlow, none };
ListBackground listBackground(bool twoPanes, bool showsGlassTools, bool inWindow);

} // namespace list

// The list area for QML:
//   PanelListArea { area: <PanelListAreaModel>; PanelListSections { ... } }
// The sections' card rows report their rectangles (in the sections' own
// coordinates) to `rowRect`, the slot for the sections model's
// `rowRectReported`; the list keeps the panel's scroll flags, content
// height and visible cards in the panel's state.
class PanelListAreaModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list panel")
    Q_PROPERTY(bool inWindow READ inWindow NOTIFY changed)
    Q_PROPERTY(bool twoPanes READ twoPanes NOTIFY changed)
    // "none", "glassDayCard" or "nextMeeting", with its paddings.
    Q_PROPERTY(QString dayRow READ dayRowName NOTIFY changed)
    Q_PROPERTY(double dayRowTop READ dayRowTop NOTIFY changed)
    Q_PROPERTY(double dayRowSide READ dayRowSide CONSTANT)
    Q_PROPERTY(double dayRowBottom READ dayRowBottom CONSTANT)
    // The pinned meeting's row, outside the glass look: made with the first
    // meeting pinned, then told each one after (it keeps the last while the
    // day row leaves); none before.
    Q_PROPERTY(brx::NextMeetingRowView* meetingRow READ meetingRow NOTIFY meetingRowChanged)
    // The glass day card, told the pinned meeting, the pane and the column.
    Q_PROPERTY(brx::GlassDayCardView* dayCard READ dayCard CONSTANT)
    // The list's height in the tray; fills its place in the window.
    Q_PROPERTY(bool fillsHeight READ fillsHeight NOTIFY changed)
    Q_PROPERTY(double listHeight READ listHeight NOTIFY changed)
    Q_PROPERTY(double topMargin READ topMargin NOTIFY changed)
    Q_PROPERTY(double bottomMargin READ bottomMargin NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing NOTIFY changed)
    Q_PROPERTY(double padding READ padding NOTIFY changed)
    // 0: no limit.
    Q_PROPERTY(double widthLimit READ widthLimit NOTIFY changed)
    Q_PROPERTY(bool indicators READ indicators NOTIFY changed)
    Q_PROPERTY(double topFade READ topFade NOTIFY changed)
    Q_PROPERTY(double bottomFade READ bottomFade NOTIFY changed)
    // The toast at the list's foot.
    Q_PROPERTY(bool toastShown READ toastShown NOTIFY changed)
    Q_PROPERTY(QString toastText READ toastText NOTIFY changed)
    Q_PROPERTY(bool toastUndoable READ toastUndoable NOTIFY changed)
    Q_PROPERTY(bool toastNeedsAttention READ toastNeedsAttention NOTIFY changed)
    Q_PROPERTY(QString undoTitle READ undoTitle CONSTANT)
    Q_PROPERTY(QString offerTitle READ offerTitle NOTIFY changed)
    Q_PROPERTY(QString offerHelp READ offerHelp NOTIFY changed)
    // Changes with each new toast, so its view comes in afresh.
    Q_PROPERTY(QString toastId READ toastId NOTIFY changed)
    // Under the toast, the space between it and the list's foot.
    Q_PROPERTY(double toastBottom READ toastBottom CONSTANT)
    // The bottom of the panel: whether the day column stands there, and the
    // separator ("none", "bar" or "divider") with its height and opacity.
    Q_PROPERTY(bool dayColumn READ dayColumn NOTIFY changed)
    // The rest of today drawn there, told the pinned meeting and the
    // column's height.
    Q_PROPERTY(brx::DaySectionView* daySection READ daySection CONSTANT)
    Q_PROPERTY(QString separator READ separatorName NOTIFY changed)
    Q_PROPERTY(double separatorHeight READ separatorHeight NOTIFY changed)
    Q_PROPERTY(double separatorOpacity READ separatorOpacity NOTIFY changed)
    // The footer bar's inset: 12 at its sides, 7 above and below.
    Q_PROPERTY(double footerInsetX READ footerInsetX CONSTANT)
    Q_PROPERTY(double footerInsetY READ footerInsetY CONSTANT)
    // Behind the list: "paper", "glanceSky", "skyGlow" or "none", and the moment
    // whose sky the glance sky and the glow show (the model's clock).
    Q_PROPERTY(QString background READ backgroundName NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)

  public:
    PanelListAreaModel(AppModel& model, PanelViewState& state, QObject* parent = nullptr);

    void setInputs(const list::PanelListInputs& inputs);

    const list::ListAreaFrame& frame() const { return frame_; }
    bool inWindow() const { return state_.inWindow; }
    bool twoPanes() const { return state_.twoPanes; }
    list::DayRow dayRow() const { return dayRow_; }
    QString dayRowName() const;
    double dayRowTop() const { return dayRow_ == list::DayRow::glassDayCard && inputs_.listPaneOn ? 6 : 10; }
    double dayRowSide() const { return 8; }
    double dayRowBottom() const { return 2; }
    NextMeetingRowView* meetingRow() const { return meetingRow_; }
    GlassDayCardView* dayCard() const { return dayCard_; }
    bool fillsHeight() const { return !frame_.height; }
    double listHeight() const { return frame_.height.value_or(0); }
    double topMargin() const { return frame_.topMargin; }
    double bottomMargin() const { return frame_.bottomMargin; }
    double spacing() const { return frame_.spacing; }
    double padding() const { return frame_.padding; }
    double widthLimit() const { return frame_.widthLimit.value_or(0); }
    bool indicators() const { return frame_.indicators; }
    double topFade() const { return fades_.top; }
    double bottomFade() const { return fades_.bottom; }
    bool toastShown() const { return toastShown_; }
    QString toastText() const;
    bool toastUndoable() const;
    bool toastNeedsAttention() const { return toast_ && toast_->needsAttention; }
    QString undoTitle() const { return QStringLiteral("Undo"); }
    QString offerTitle() const;
    QString offerHelp() const;
    QString toastId() const;
    double toastBottom() const { return 12; }
    const list::ListBottom& bottom() const { return bottom_; }
    bool dayColumn() const { return bottom_.dayColumn; }
    // The rest of today below the list, made when first asked for: only
    // the two panes without the glass look show it.
    DaySectionView* daySection();
    QString separatorName() const;
    double separatorHeight() const { return bottom_.separatorHeight; }
    double separatorOpacity() const { return bottom_.separatorOpacity; }
    double footerInsetX() const { return 12; }
    double footerInsetY() const { return 7; }
    list::ListBackground background() const { return background_; }
    QString backgroundName() const;
    QDateTime now() const;

    // The scrolled content's laid-out height (sections and padding).
    Q_INVOKABLE void setContentHeight(double height);
    // The scroll view's position and size, and its content's height with
    // the margins.
    Q_INVOKABLE void scrollMoved(double offset, double viewWidth, double viewHeight, double contentHeight);
    // A card row's rectangle in the sections' coordinates; an empty one
    // when the row is gone.
    Q_INVOKABLE void rowRectReported(const QString& id, double x, double y, double width, double height);
    void rowRect(const QString& id, const QRectF& rect);
    // The list is first shown: the focused card is revealed without motion.
    Q_INVOKABLE void listShown();
    // The toast's Undo and its offer's button.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void acceptOffer();

  signals:
    void changed();
    void nowChanged();
    void meetingRowChanged();
    // The scroll view moves its content to `offset`, with the panel's motion
    // when `animated`.
    void scrollRequested(double offset, bool animated);
    // The card to scroll to has no row drawn: the list is asked where it
    // would stand (its run answers through `rowRect`).
    void rowWanted(const QString& id);

  private:
    void refresh();
    void refreshFocus();
    void reveal(bool animated);
    void scrollToTarget();
    void pruneRows();
    void dropRows(const std::function<bool(const QString&)>& gone);
    void updateVisible();

    AppModel& model_;
    PanelViewState& state_;
    list::PanelListInputs inputs_;
    list::ListAreaFrame frame_;
    list::ListFades fades_;
    list::DayRow dayRow_ = list::DayRow::none;
    std::optional<Meeting> pinned_;
    DaySectionView* daySection_ = nullptr;
    GlassDayCardView* dayCard_;
    NextMeetingRowView* meetingRow_ = nullptr;
    list::ListBottom bottom_;
    list::ListBackground background_ = list::ListBackground::skyGlow;
    bool toastShown_ = false;
    std::optional<Toast> toast_;
    std::optional<QString> focused_;
    bool revealed_ = false;
    bool toTop_ = false;
    // The pending scroll moves with the panel's motion (a change of focus)
    // or at once (the list first shown).
    bool targetAnimated_ = false;
    // The shown cards' order when the target was chosen.
    std::vector<QString> shownOrder_;
    // The offset last asked of the scroll view for the target.
    std::optional<double> requested_;
    // The ids of the inputs' lists.
    QSet<QString> listed_;
    // The fold flags the rows were last pruned for.
    std::array<bool, 3> folds_{};
    std::vector<list::RowRect> rows_;
    double offset_ = 0;
    double viewWidth_ = 0;
    double viewHeight_ = 0;
    double scrollHeight_ = 0;
};

} // namespace brx
