#pragma once

// What fills the panel's scrolled list, always in the same order: the
// meeting of the moment, the update notices, the feed or the day with the
// cards that need the user, the team inbox, what the user waits on, the
// day's review after hours and the closing lines. `listSections` chooses
// the parts; `PanelListSectionsModel` shows them as rows that come, go and
// move (never a reset), each card run as a nested list of card rows.

#include "foundation/Observation.h"
#include "panel/PanelListParts.h"
#include "panel/PanelViewState.h"
#include "ui/FollowingRows.h"
#include "ui/ToldValues.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace brx {

class AppModel;
class LoopCardView;
Q_MOC_INCLUDE("card/CardView.h")
class MeetingStripView;
Q_MOC_INCLUDE("panel/MeetingStrip.h")
class MeetingCardView;
Q_MOC_INCLUDE("panel/MeetingCard.h")
class LetGoLineModel;
Q_MOC_INCLUDE("panel/LetGoLine.h")
class SnoozedLineModel;
Q_MOC_INCLUDE("panel/SnoozedLine.h")
class UpdateNoticeModel;
Q_MOC_INCLUDE("panel/UpdateNotice.h")
class UpdatedNoteModel;
Q_MOC_INCLUDE("panel/UpdatedNote.h")
class PolicyNoticeModel;
Q_MOC_INCLUDE("panel/PolicyNotice.h")
namespace day {
class DayReviewCardModel;
class WeekReviewCardModel;
class TomorrowFirstThingModel;
class FinalListNotesModel;
class RestOfTodayStripModel;
class BookOfferModel;
class GamePlanFeedModel;
class PlanAskBarModel;
} // namespace day
namespace triage {
class LeftOutLineModel;
} // namespace triage
Q_MOC_INCLUDE("day/LeftOutLine.h")
class DayPlanCardView;
Q_MOC_INCLUDE("day/DayPlanCard.h")
Q_MOC_INCLUDE("day/PlanAskBar.h")
Q_MOC_INCLUDE("day/DayReviewCard.h")
Q_MOC_INCLUDE("day/WeekReviewCard.h")
Q_MOC_INCLUDE("day/TomorrowFirstThing.h")
Q_MOC_INCLUDE("day/FinalListNotes.h")
Q_MOC_INCLUDE("day/GamePlanFeed.h")
Q_MOC_INCLUDE("day/RestOfTodayStrip.h")
Q_MOC_INCLUDE("day/BookOffer.h")

namespace list {

// The parts of the list in their order.
std::vector<ListSection> listSections(const PanelListFacts& facts, const PanelViewState& state,
                                      const PanelListInputs& inputs);

} // namespace list

// One run of card rows, following its part's rows by id. Each row carries
// the card's own view object, made when the row comes and kept while it
// stays, so a card keeps what the user typed or unfolded.
class CardStackModel : public FollowingRows<list::StackRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel's list for each run of cards")
    Q_PROPERTY(double spacing READ spacing NOTIFY spacingChanged)

  public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        PositionRole,
        FocusedRole,
        CardRole,
        TitleRole,
        CounterpartRole,
        SelectedRole,
        OpensRole,
        SpaceAboveRole,
        SpaceBelowRole,
        SimpleRole,
        NameRole,
        ChosenRole,
        PreparedRole,
    };

    // How many rows either side of the focused row (or from the top while
    // no row is focused) make ahead what only a focused card shows.
    static constexpr int kPreparedAround = 2;

    CardStackModel(AppModel& model, QObject* parent = nullptr);
    ~CardStackModel() override;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    double spacing() const { return spacing_; }
    // The row of the card, or -1.
    Q_INVOKABLE int indexOf(const QString& id) const;
    // The card's row is no longer drawn (it scrolled away): its view is let
    // go, and made afresh should the row be drawn again. What the card keeps
    // of its view is kept per item (CardViewStates), not in the view.
    Q_INVOKABLE void releaseCard(const QString& id);
    void setKind(list::StackKind kind);
    void follow(std::vector<list::StackRow> fresh);

  signals:
    void spacingChanged();

  private:
    void rowChanged(int row) override;
    LoopCardView* cardFor(const QString& id) const;
    bool prepared(int row) const;
    int focusedRow() const;

    AppModel& model_;
    double spacing_ = 0;
    mutable std::map<QString, LoopCardView*> cards_;
    // The focused row as the rows last told it, or -1.
    int focusedRow_ = -1;
};

// The panel's list as rows, one per part:
//   PanelListSections { sections: <this> }
class PanelListSectionsModel : public FollowingRows<list::ListSection> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel with its state")
    // The space between the parts.
    Q_PROPERTY(double spacing READ spacing NOTIFY lookChanged)
    // The parts' own measures: "headSpacing", "labelInset", "menuGlyphSize",
    // "chevronSize", "trailingPadding", "foldSpacing", "foldPadding",
    // "menuPaddingX", "menuPaddingY", "rowRadius", and the compact list's
    // one-line rows: "simplePadding", "simpleInset", "simpleSpacing",
    // "simpleNameShare" (the most of the width the name takes), and
    // "prepareAfterMs" (how long a card row the focus may reach next stands
    // before it makes its focused part ahead).
    Q_PROPERTY(QVariantMap metrics READ metrics CONSTANT)
    // How far beyond the scroll view's edges the card runs make their rows
    // ahead: none while the program starts, so that its first frame makes
    // only the rows it shows.
    Q_PROPERTY(double rowsAhead READ rowsAhead NOTIFY rowsAheadChanged)
    // The views of the two quiet lines, of the update notice, of the note
    // after an update and of the updated policy's notice, drawn by their
    // parts' delegates.
    Q_PROPERTY(brx::LetGoLineModel* letGoLine READ letGoLine CONSTANT)
    Q_PROPERTY(brx::SnoozedLineModel* snoozedLine READ snoozedLine CONSTANT)
    Q_PROPERTY(brx::UpdateNoticeModel* updateNotice READ updateNotice CONSTANT)
    Q_PROPERTY(brx::UpdatedNoteModel* updatedNote READ updatedNote CONSTANT)
    Q_PROPERTY(brx::PolicyNoticeModel* policyNotice READ policyNotice CONSTANT)
    // The day's and the week's review cards, tomorrow's first thing inside
    // the day's card, and the closing notes of the two-pane list.
    Q_PROPERTY(brx::day::DayReviewCardModel* dayReviewCard READ dayReviewCard CONSTANT)
    Q_PROPERTY(brx::day::WeekReviewCardModel* weekReviewCard READ weekReviewCard CONSTANT)
    Q_PROPERTY(brx::day::TomorrowFirstThingModel* tomorrowFirstThing READ tomorrowFirstThing CONSTANT)
    Q_PROPERTY(brx::day::FinalListNotesModel* finalNotes READ finalNotes CONSTANT)
    // The checked line of the clear list: the left-out line with the
    // checked text in front of it.
    Q_PROPERTY(brx::triage::LeftOutLineModel* checkedLine READ checkedLine CONSTANT)
    // The strip of what is left of today.
    Q_PROPERTY(brx::day::RestOfTodayStripModel* restOfToday READ restOfToday CONSTANT)
    // The offer that opens the day book.
    Q_PROPERTY(brx::day::BookOfferModel* bookOffer READ bookOffer CONSTANT)
    // The day plan card, and the ask bar under the list.
    Q_PROPERTY(brx::DayPlanCardView* dayPlanCard READ dayPlanCard CONSTANT)
    Q_PROPERTY(brx::day::PlanAskBarModel* planAskBar READ planAskBar CONSTANT)
    // The game plan's feed, made anew (nothing shown in full, the waits
    // closed) each time it comes to stand for the list; null before that.
    Q_PROPERTY(brx::day::GamePlanFeedModel* gamePlanFeed READ gamePlanFeed NOTIFY gamePlanFeedChanged)
    // The workstreams page, made anew each time it comes to stand for the
    // list; null before that.
    Q_PROPERTY(QObject* workstreamsPage READ workstreamsPage NOTIFY workstreamsPageChanged)

  public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        PartRole,
        DelegateRole,
        TitleRole,
        DetailRole,
        FaintRole,
        ButtonRole,
        HelpRole,
        SymbolRole,
        CountRole,
        TopPaddingRole,
        ButtonEnabledRole,
        DisabledBecauseRole,
        MotionRole,
        StackRole,
        MeetingRole,
        MeetingCardRole,
        ButtonsRole,
        MenuRole,
        MenuHelpRole,
        LookRole,
        TurnedRole,
        AccessibleNameRole,
        AccessibleHintRole,
        PillRole,
        StateLookRole,
        ViewRole,
    };

    PanelListSectionsModel(AppModel& model, PanelViewState& state, QObject* parent = nullptr);
    ~PanelListSectionsModel() override;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    double spacing() const { return state_.twoPanes ? 2 : 8; }
    static QVariantMap metrics();
    double rowsAhead() const { return rowsAhead_; }
    LetGoLineModel* letGoLine() const { return letGoLine_; }
    SnoozedLineModel* snoozedLine() const { return snoozedLine_; }
    UpdateNoticeModel* updateNotice() const { return updateNotice_; }
    UpdatedNoteModel* updatedNote() const { return updatedNote_; }
    PolicyNoticeModel* policyNotice() const { return policyNotice_; }
    day::DayReviewCardModel* dayReviewCard() const { return dayReviewCard_; }
    day::WeekReviewCardModel* weekReviewCard() const { return weekReviewCard_; }
    day::TomorrowFirstThingModel* tomorrowFirstThing() const { return tomorrowFirstThing_; }
    day::FinalListNotesModel* finalNotes() const { return finalNotes_; }
    triage::LeftOutLineModel* checkedLine() const { return checkedLine_; }
    day::RestOfTodayStripModel* restOfToday() const { return restOfToday_; }
    day::BookOfferModel* bookOffer() const { return bookOffer_; }
    DayPlanCardView* dayPlanCard() const { return dayPlanCard_; }
    day::PlanAskBarModel* planAskBar() const { return planAskBar_; }
    day::GamePlanFeedModel* gamePlanFeed() const { return gamePlanFeed_; }
    QObject* workstreamsPage() const { return workstreamsPage_; }

    // The files (in the list's own folder) of the views that draw the
    // parts the list has now, each once; the parts the list's view makes
    // itself have none.
    std::vector<QString> partViews() const;

    // Taken by value: a caller done with its inputs moves them in.
    void setInputs(list::PanelListInputs inputs);
    // The settings window's opener, given by the host ("Connect accounts",
    // the policy notice's "What changed").
    void setOpenSettings(std::function<void()> open);

    // A part's button was pressed (by its key).
    Q_INVOKABLE void press(const QString& key);
    // One of a part's buttons or menu entries was chosen (by their keys).
    Q_INVOKABLE void pressButton(const QString& key, const QString& button);
    // A state of the empty list came on screen: the reading state asks
    // whether notifications reach the user, to say its line.
    Q_INVOKABLE void stateShown(const QString& key);
    // A card row of the compact list was pressed: the card opens in the main
    // window. A simple row is focused first; a coding agent's turn only is.
    Q_INVOKABLE void openCard(const QString& id);
    Q_INVOKABLE void tapSimpleRow(const QString& id);
    // A card row reports where it stands, in the list's own coordinates; an
    // empty rectangle once its row is no longer drawn.
    Q_INVOKABLE void reportRowRect(const QString& id, double x, double y, double width, double height);
    // The places reported (for tests).
    const QHash<QString, QRectF>& rowRects() const { return rowRects_; }
    // The list area looks for a card whose row is not drawn (the card runs
    // draw only what the scroll view shows): its run tells where the row
    // would stand.
    void wantRow(const QString& id);

    // The nested rows of a stack part (for tests and the list area).
    CardStackModel* stack(const QString& key) const;

  signals:
    void rowRectReported(const QString& id, const QRectF& rect);
    void rowWanted(const QString& id);
    void lookChanged();
    void rowsAheadChanged();
    // The saved files were read after the list was first shown (their key
    // came late): the whole list comes at once, as with the first frame, and
    // its parts stand at once rather than each coming in.
    void listRead();
    void gamePlanFeedChanged();
    void workstreamsPageChanged();

  private:
    void rebuild();
    void rebuildSoon();
    void rowChanged(int row) override;
    MeetingStripView* meetingFor(const QString& key) const;

    // The list was read, or there was none to wait for.
    bool toldRead_ = false;
    AppModel& model_;
    PanelViewState& state_;
    list::PanelListInputs inputs_;
    LetGoLineModel* letGoLine_;
    SnoozedLineModel* snoozedLine_;
    UpdateNoticeModel* updateNotice_;
    UpdatedNoteModel* updatedNote_;
    PolicyNoticeModel* policyNotice_;
    day::DayReviewCardModel* dayReviewCard_;
    day::WeekReviewCardModel* weekReviewCard_;
    day::TomorrowFirstThingModel* tomorrowFirstThing_;
    day::FinalListNotesModel* finalNotes_;
    triage::LeftOutLineModel* checkedLine_;
    day::RestOfTodayStripModel* restOfToday_;
    bool restWasShown_ = false;
    day::BookOfferModel* bookOffer_;
    DayPlanCardView* dayPlanCard_;
    day::PlanAskBarModel* planAskBar_;
    day::GamePlanFeedModel* gamePlanFeed_ = nullptr;
    bool feedWasShown_ = false;
    QObject* workstreamsPage_ = nullptr;
    bool workstreamsWereShown_ = false;
    std::function<void()> openSettings_;
    std::shared_ptr<ChangeHandler> tracking_;
    bool rebuildQueued_ = false;
    double rowsAhead_ = 0;
    std::map<QString, CardStackModel*> stacks_;
    QPointer<MeetingStripView> meeting_;
    // The classic look shows the meeting of the moment as its card.
    QPointer<MeetingCardView> meetingCard_;
    QString meetingKey_;
    bool meetingWraps_ = false;
    QHash<QString, QRectF> rowRects_;
    ToldValues toldLook_;
};

} // namespace brx
