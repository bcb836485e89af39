/*
 * Works out how the list area is framed, faded and backed, which day row and toast it shows, and
 * how it scrolls to the focused card. The free functions hold the rules on plain values;
 * PanelListAreaModel feeds them from the model, the shared PanelViewState and the inputs it is
 * given, and emits `changed` when a result differs. The view reports row places and scroll
 * positions back, from which the model keeps the set of visible cards. A reveal unfolds the
 * section that hides the card, picks a target and then tries again on later reports until the list
 * has arrived. The target lives in the view state, while the rows, the offset and the place asked
 * for stay in the model.
 */
#include "panel/PanelListArea.h"
#include "day/ToastOffers.h"

#include "day/DaySection.h"
#include "day/GlassDayCard.h"
#include "day/NextMeetingRow.h"
#include "day/UndoLast.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/PromiseLens.h"
#include "model/records/Today.h"
#include "panel/PanelListSections.h"
#include "panel/PanelTerms.h"
#include "ui/SectionLabel.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace list {

// The tallest the list may grow outside the main window; a clear list gets the lower cap.
double listHeightCap(bool listClear) { return listClear ? 432 : 560; }

ListAreaFrame listAreaFrame(const ListAreaPlace& place) {
    ListAreaFrame frame;
    // Outside the window the height follows the content between 120 and the cap: content of 80
    // gives 120, 300 stays 300, and 900 gives 560, or 432 when the list is clear. In the window
    // the height is left as the frame has it by default.
    const double cap = listHeightCap(place.listClear);
    if (!place.inWindow)
        frame.height = std::min(std::max(place.contentHeight, 120.0), cap);
    frame.topMargin = place.listPaneOn ? 4 : 0;
    // Outside the window the large margin comes only with content taller than the cap, when the
    // list has to scroll: with a cap of 560, content of 560 gets 0 and 561 gets 96.
    if (place.inWindow)
        frame.bottomMargin = 28;
    else
        frame.bottomMargin = place.contentHeight > cap ? 96 : 0;
    frame.spacing = place.twoPanes ? 2 : 8;
    frame.padding = place.twoPanes ? 8 : 12;
    if (place.inWindow && !place.glassSea)
        frame.widthLimit = 600;
    frame.indicators = !(place.twoPanes && place.glassSea);
    return frame;
}

// A fade shows only on an edge with content beyond it. The list pane has the shorter top fade and
// the longer bottom one.
ListFades listFades(bool listPaneOn, bool listScrolled, bool moreBelow) {
    return {.top = listScrolled ? (listPaneOn ? 18.0 : 28.0) : 0.0,
            .bottom = moreBelow ? (listPaneOn ? 22.0 : 14.0) : 0.0};
}

// A row counts once the given share of its height lies in the viewport; its width plays no part.
// With a threshold of 0.9, a row 100 high that shows 95 counts and one that shows 80 does not. A
// row of 500 in a viewport of 400 cannot count, as it shows 400 at most and needs 450.
QSet<QString> visibleIds(const std::vector<RowRect>& rows, const QRectF& viewport, double threshold) {
    QSet<QString> ids;
    for (const RowRect& row : rows) {
        const double height = row.rect.height();
        // A row without height would pass the test below, because 0 is at least 0.9 times 0.
        if (height <= 0)
            continue;
        // Negative for a row wholly above or below the viewport, which then fails any threshold
        // above zero.
        const double shown = std::min(row.rect.bottom(), viewport.bottom()) - std::max(row.rect.top(), viewport.top());
        if (shown >= threshold * height)
            ids.insert(row.id);
    }
    return ids;
}

// A focus on a card outside the list counts as no focus here, so nothing tries to scroll to a row
// that the list does not have.
std::optional<QString> focusedInList(const std::vector<Loop>& listLoops, const std::optional<QString>& focused) {
    if (!focused)
        return std::nullopt;
    for (const Loop& loop : listLoops)
        if (loop.id == *focused)
            return loop.id;
    return std::nullopt;
}

// A meeting under way comes before the next one of today.
std::optional<Meeting> pinnedMeeting(const AppModel& model, const std::optional<GamePlan>& plan) {
    std::optional<Meeting> meeting = meetingNow(model);
    if (!meeting)
        meeting = day::nextMeetingToday(model);
    if (!meeting)
        return std::nullopt;
    // A meeting that has its own section in the plan is not pinned as well. Nothing takes its
    // place: the meeting after it is not tried.
    if (plan)
        for (const GamePlan::Section& section : plan->sections)
            if (section.meetingID == meeting->id)
                return std::nullopt;
    return meeting;
}

DayRow dayRow(bool twoPanes, bool glassSea, bool pinned) {
    if (!twoPanes)
        return DayRow::none;
    // The glass look gets its day card even with no meeting pinned; the other look shows a row
    // only when there is one.
    if (glassSea)
        return DayRow::glassDayCard;
    return pinned ? DayRow::nextMeeting : DayRow::none;
}

namespace {

// The card's place in `loops`, when it has one.
std::optional<std::size_t> indexIn(const std::vector<Loop>& loops, const QString& id) {
    for (std::size_t i = 0; i < loops.size(); ++i)
        if (loops[i].id == id)
            return i;
    return std::nullopt;
}

// The needs-you cards as the list shows them: by promise groups, those of
// the first group the user owes.
const std::vector<Loop>& needsYouShown(const PanelListInputs& inputs) {
    // The function returns a reference, so the empty answer must outlive the call. The other
    // answers point into `inputs` and last as long as it does.
    static const std::vector<Loop> none;
    if (!inputs.groupsOn)
        return inputs.needsYou;
    for (const PromiseLens::Group& group : inputs.groups)
        if (group.direction == PromiseLens::Direction::youOwe)
            return group.loops;
    return none;
}

} // namespace

// Keeps the order from top to bottom across the sections; scrollToCard relies on it to find the
// card before a given one.
std::vector<QString> shownCardIDs(const std::vector<ListSection>& sections) {
    std::vector<QString> ids;
    for (const ListSection& section : sections)
        for (const StackRow& row : section.rows)
            ids.push_back(row.id);
    return ids;
}

// Works the sections out with the folds as they are now, so a list taken before a section unfolds
// is out of date afterwards.
std::vector<QString> shownCardIDs(AppModel& model, const PanelViewState& state, const PanelListInputs& inputs) {
    return shownCardIDs(listSections(panelListFacts(model), state, inputs));
}

// Says which folds have to open, not which are open: a section that is already unfolded answers
// false, and so does one without the card.
Unfold unfoldToReveal(const QString& id, const PanelViewState& state, const PanelListInputs& inputs) {
    const auto folded = [&id](const std::vector<Loop>& loops) {
        const std::optional<std::size_t> at = indexIn(loops, id);
        // Places count from 0, so the card at place kFoldShown is the first one that a folded
        // section hides.
        return at && *at >= kFoldShown;
    };
    return {.showAll = !state.showAll && folded(needsYouShown(inputs)),
            .showAllWaiting = !state.showAllWaiting && folded(inputs.followUps),
            .showAllTeam = !state.showAllTeam && folded(inputs.teamInbox)};
}

ScrollTarget scrollToCard(const QString& id, const PanelViewState& state, const std::vector<QString>& shown) {
    // With the detail beside the list, or the card already in view, the card itself is the target
    // and the list moves no more than it must.
    if (state.detailBeside || state.visibleCardIds.contains(id))
        return {id, false};
    const auto at = std::find(shown.begin(), shown.end(), id);
    // A card that is unknown or first has none before it, so it is its own target.
    if (at == shown.end() || at == shown.begin())
        return {id, false};
    // The card before goes to the top, which puts the wanted one right below it: with a, b and c
    // shown, asking for c gives b at the top.
    return {*(at - 1), true};
}

// The choices of a reveal on plain values, without changing any state. The caller passes the shown
// order, which is not worked out again after the unfolding.
std::optional<Reveal> revealFocused(const std::optional<QString>& id, bool planDueHere, const PanelViewState& state,
                                    const PanelListInputs& inputs, const std::vector<QString>& shown) {
    if (!id || planDueHere)
        return std::nullopt;
    const Unfold unfold = unfoldToReveal(*id, state, inputs);
    const ScrollTarget target = scrollToCard(*id, state, shown);
    return Reveal{.showAll = unfold.showAll,
                  .showAllWaiting = unfold.showAllWaiting,
                  .showAllTeam = unfold.showAllTeam,
                  .scrollTo = target.id,
                  .toTop = target.toTop};
}

// Moves as little as it can unless the row must go to the top. With a view of 400, content of 1000
// and an offset of 100, a row from 450 to 550 gives 150, one from 50 to 90 gives 50, and one from
// 200 to 300 leaves 100. A row at 900 sent to the top stops at 600, the end of the content.
double scrollOffsetFor(const QRectF& row, bool toTop, double offset, double viewHeight, double contentHeight) {
    double target = offset;
    if (toTop || row.top() < offset)
        target = row.top();
    else if (row.bottom() > offset + viewHeight)
        target = row.bottom() - viewHeight;
    // The inner max keeps the upper bound at 0 or more when the content is shorter than the view;
    // std::clamp needs its bounds in order.
    return std::clamp(target, 0.0, std::max(0.0, contentHeight - viewHeight));
}

// Glass two panes is left out because the footer bar carries the toast there.
bool toastOnList(bool twoPanes, bool glassSea, const std::optional<Toast>& toast, Timestamp now) {
    return !(twoPanes && glassSea) && toast && toastVisible(*toast, now);
}

ListBottom listBottom(bool twoPanes, bool glassSea) {
    ListBottom bottom;
    bottom.dayColumn = twoPanes && !glassSea;
    if (!twoPanes) {
        bottom.separator = BottomSeparator::divider;
        bottom.separatorOpacity = 0.6;
    } else {
        bottom.separator = glassSea ? BottomSeparator::none : BottomSeparator::bar;
        bottom.separatorOpacity = 1;
    }
    // Follows the separator chosen above, so a look without one leaves no empty line.
    bottom.separatorHeight = bottom.separator == BottomSeparator::none ? 0 : 1;
    return bottom;
}

// Two panes are tested first and get paper whatever the other two say; the window matters only for
// a single pane without glass tools.
ListBackground listBackground(bool twoPanes, bool showsGlassTools, bool inWindow) {
    if (twoPanes)
        return ListBackground::paper;
    if (showsGlassTools)
        return ListBackground::glanceSky;
    return inWindow ? ListBackground::none : ListBackground::skyGlow;
}

} // namespace list

PanelListAreaModel::PanelListAreaModel(AppModel& model, PanelViewState& state, QObject* parent)
    : QObject(parent), model_(model), state_(state), dayCard_(new GlassDayCardView(model, this)) {
    CoreState& core = coreState(model);
    // The toast runs out on the clock's tick, which moves the shown time.
    for (auto signal : {&CoreState::toastChanged, &CoreState::shownNowChanged, &CoreState::meetingsChanged,
                        &CoreState::prefsChanged})
        connect(&core, signal, this, &PanelListAreaModel::refresh);
    // Connected straight to the tick, since refresh emits nothing when its results stay the same
    // while the time still moves on.
    connect(&core, &CoreState::shownNowChanged, this, &PanelListAreaModel::nowChanged);
    connect(&core, &CoreState::focusedLoopIDChanged, this, &PanelListAreaModel::refreshFocus);
    // A change in the loops can bring the focused card into the list or take it out, without the
    // focus itself moving.
    connect(&core, &CoreState::loopsChanged, this, &PanelListAreaModel::refreshFocus);
    connect(&state, &PanelViewState::changed, this, &PanelListAreaModel::refresh);
    connect(&state, &PanelViewState::measured, this, &PanelListAreaModel::refresh);
    refresh();
    refreshFocus();
}

void PanelListAreaModel::setInputs(const list::PanelListInputs& inputs) {
    inputs_ = inputs;
    // A card that left the lists reports nothing more: it must not count as
    // on screen. (Cheap: the sections are not worked out again here.)
    QSet<QString> listed;
    // Gathers the cards of every list and group into one set, so a card that moved from one list
    // to another still counts as listed.
    for (const std::vector<Loop>* cards : {&inputs_.needsYou, &inputs_.followUps, &inputs_.teamInbox, &inputs_.waiting})
        for (const Loop& loop : *cards)
            listed.insert(loop.id);
    for (const PromiseLens::Group& group : inputs_.groups)
        for (const Loop& loop : group.loops)
            listed.insert(loop.id);
    // Drops a row only if its card was listed before and is not now. Rows whose ids were never
    // among the cards stay. The old set is needed for this, so it is replaced afterwards.
    dropRows([&](const QString& id) { return listed_.contains(id) && !listed.contains(id); });
    listed_ = std::move(listed);
    refresh();
    refreshFocus();
}

void PanelListAreaModel::pruneRows() {
    // Noted first, so the next refresh finds the folds unchanged and does not prune again.
    folds_ = {state_.showAll, state_.showAllWaiting, state_.showAllTeam};
    // A row that folded away reports nothing more: it must not count as on
    // screen.
    const std::vector<QString> shown = list::shownCardIDs(model_, state_, inputs_);
    const QSet<QString> ids(shown.begin(), shown.end());
    // Stricter than setInputs: any row that is not among the cards shown now goes.
    dropRows([&ids](const QString& id) { return !ids.contains(id); });
}

void PanelListAreaModel::dropRows(const std::function<bool(const QString&)>& gone) {
    // The visible set is worked out again only when a row has really gone.
    if (std::erase_if(rows_, [&gone](const list::RowRect& row) { return gone(row.id); }) > 0)
        updateVisible();
}

void PanelListAreaModel::refresh() {
    // Working out the sections costs more than the rest, so it is done only when a fold has moved.
    if (folds_ != std::array{state_.showAll, state_.showAllWaiting, state_.showAllTeam})
        pruneRows();
    list::ListAreaPlace place;
    place.inWindow = state_.inWindow;
    place.twoPanes = state_.twoPanes;
    place.glassSea = state_.glassSea;
    place.listPaneOn = inputs_.listPaneOn;
    place.listClear = list::listIsClearNow(model_, inputs_.planDueHere);
    place.contentHeight = state_.contentHeight;
    const list::ListAreaFrame frame = list::listAreaFrame(place);
    const list::ListFades fades = list::listFades(inputs_.listPaneOn, state_.listScrolled, state_.moreBelow);
    // The meeting has a use only with two panes, and the plan counts against it only when the plan
    // has a list.
    std::optional<Meeting> pinned = state_.twoPanes
                                        ? list::pinnedMeeting(model_, inputs_.planHasList ? inputs_.plan : std::nullopt)
                                        : std::nullopt;
    const list::DayRow dayRow = list::dayRow(state_.twoPanes, state_.glassSea, pinned.has_value());
    const std::optional<Toast>& toast = coreState(model_).toast();
    const bool toastShown =
        list::toastOnList(state_.twoPanes, state_.glassSea, toast, coreState(model_).exactNow);
    const list::ListBottom bottom = list::listBottom(state_.twoPanes, state_.glassSea);
    const list::ListBackground background =
        list::listBackground(state_.twoPanes, list::compactList(model_, state_) && state_.glassSea, state_.inWindow);
    // The day views get their values before the early return below, because the column height is
    // not among the values compared there. The day section may not exist yet; daySection() gives
    // it the same values when it is made.
    if (daySection_) {
        daySection_->setPinnedId(pinned ? pinned->id : QString());
        daySection_->setColumnHeight(state_.columnHeight);
    }
    dayCard_->setPinned(pinned);
    dayCard_->setInPane(inputs_.listPaneOn);
    dayCard_->setColumnHeight(state_.columnHeight);
    if (dayRow == list::DayRow::nextMeeting && pinned) {
        // Made when first needed and then kept, so later meetings go into the same object and the
        // view's pointer stays good.
        if (!meetingRow_) {
            meetingRow_ = new NextMeetingRowView(model_, *pinned, this);
            emit meetingRowChanged();
        } else if (!(meetingRow_->meeting() == *pinned)) {
            meetingRow_->setMeeting(*pinned);
        }
    }
    // Only a real change is told: the view reports its heights back while
    // it lays itself out.
    if (frame == frame_ && fades == fades_ && dayRow == dayRow_ && pinned == pinned_ && toastShown == toastShown_ &&
        toast == toast_ && bottom == bottom_ && background == background_)
        return;
    bottom_ = bottom;
    background_ = background;
    frame_ = frame;
    fades_ = fades;
    pinned_ = std::move(pinned);
    dayRow_ = dayRow;
    toastShown_ = toastShown;
    // A whole copy, so a new toast is told even when one was already showing.
    toast_ = toast;
    emit changed();
}

// Made on the first request, with the pinned meeting and height that earlier refreshes could not
// give it.
DaySectionView* PanelListAreaModel::daySection() {
    if (!daySection_) {
        daySection_ = new DaySectionView(model_, this);
        daySection_->setPinnedId(pinned_ ? pinned_->id : QString());
        daySection_->setColumnHeight(state_.columnHeight);
    }
    return daySection_;
}

void PanelListAreaModel::refreshFocus() {
    const std::optional<QString> focused =
        list::focusedInList(listLoops(model_), coreState(model_).focusedLoopID());
    // The same focus stops here, so a change in the loops does not pull the list away from where
    // the user scrolled it.
    if (focused == focused_)
        return;
    focused_ = focused;
    // Until the list has been shown the focus is just noted; listShown then reveals it.
    if (revealed_)
        reveal(true);
}

// The first reveal jumps into place without animation; later moves of the focus are animated.
void PanelListAreaModel::listShown() {
    revealed_ = true;
    reveal(false);
}

void PanelListAreaModel::reveal(bool animated) {
    // While a plan is due here the list stays where it is.
    if (!focused_ || inputs_.planDueHere)
        return;
    const list::Unfold unfold = list::unfoldToReveal(*focused_, state_, inputs_);
    if (unfold.showAll)
        state_.set(&PanelViewState::showAll, true);
    if (unfold.showAllWaiting)
        state_.set(&PanelViewState::showAllWaiting, true);
    if (unfold.showAllTeam)
        state_.set(&PanelViewState::showAllTeam, true);
    // The order once unfolded: the card before the focused one may only
    // show now.
    shownOrder_ = list::shownCardIDs(model_, state_, inputs_);
    const list::ScrollTarget target = list::scrollToCard(*focused_, state_, shownOrder_);
    // A card unfolded just now has no row yet: the list scrolls once the
    // row reports its place. (The target and the visible rows are read only
    // here, when the list scrolls: setting them tells no one.)
    state_.scrollTarget = target.id;
    toTop_ = target.toTop;
    targetAnimated_ = animated;
    // Forgets the place asked for last time. Otherwise a new target at nearly the same offset
    // would be taken as already asked for.
    requested_.reset();
    scrollToTarget();
}

// May run many times for one target: from reveal, on each scroll report and when the target's row
// reports its place. Each early return keeps the target, so a later report can try again.
void PanelListAreaModel::scrollToTarget() {
    if (!state_.scrollTarget || viewHeight_ <= 0)
        return;
    const auto row = std::find_if(rows_.begin(), rows_.end(),
                                  [this](const list::RowRect& r) { return r.id == *state_.scrollTarget; });
    if (row == rows_.end()) {
        // The view is told which row is missing; once that row reports, rowRect comes back here.
        emit rowWanted(*state_.scrollTarget);
        return;
    }
    // The scroll view has not measured the content that holds the row yet
    // (a section unfolded just now): the offset would stop short of it.
    if (row->rect.bottom() > scrollHeight_)
        return;
    // A row made just now may stand at the top until its run places it:
    // its place counts once it lies below the card before it, when that
    // card's row is drawn (a run draws only the rows in view).
    const auto at = std::find(shownOrder_.begin(), shownOrder_.end(), row->id);
    // With the card before it at 200 to 300, a row reported at 0 is not in place yet, since 300
    // lies below its top. The first card has nothing to be compared with.
    if (at != shownOrder_.end() && at != shownOrder_.begin()) {
        const auto before = std::find_if(rows_.begin(), rows_.end(),
                                         [&at](const list::RowRect& r) { return r.id == *(at - 1); });
        if (before != rows_.end() && before->rect.bottom() > row->rect.top())
            return;
    }
    // While the list lays itself out the row may still move: the target
    // stays until the list has come to rest where it was asked to, and each
    // move of the row asks again.
    const double offset = list::scrollOffsetFor(row->rect, toTop_, offset_, viewHeight_, scrollHeight_);
    // Less than half a unit apart counts as the same place, so repeated reports during layout do
    // not ask for the same scroll again.
    if (requested_ && std::abs(*requested_ - offset) < 0.5)
        return;
    requested_ = offset;
    emit scrollRequested(offset, targetAnimated_);
}

void PanelListAreaModel::setContentHeight(double height) {
    // Kept in the view state because refresh reads it there for the frame. It is separate from the
    // height that scrollMoved reports, which limits the scroll offset.
    state_.measure(&PanelViewState::contentHeight, height);
}

void PanelListAreaModel::scrollMoved(double offset, double viewWidth, double viewHeight, double contentHeight) {
    // All four are stored first, since both the visible set and the next scroll attempt read them.
    offset_ = offset;
    viewWidth_ = viewWidth;
    viewHeight_ = viewHeight;
    scrollHeight_ = contentHeight;
    const ScrollEdges edges = scrollEdges(offset, contentHeight, viewHeight);
    state_.measure(&PanelViewState::listScrolled, edges.above);
    state_.measure(&PanelViewState::moreBelow, edges.below);
    updateVisible();
    // Within half a unit of the place asked for the scroll is done. Clearing the target leaves the
    // user free to scroll on without being pulled back.
    if (state_.scrollTarget && requested_ && std::abs(offset - *requested_) < 0.5) {
        // Arrived.
        state_.scrollTarget.reset();
        requested_.reset();
        return;
    }
    // Not there yet, or the sizes have changed: the offset is worked out again from the new
    // measures.
    scrollToTarget();
}

void PanelListAreaModel::rowRectReported(const QString& id, double x, double y, double width, double height) {
    rowRect(id, QRectF(x, y, width, height));
}

// Turns the place a row reports into content coordinates: with padding of 8 and a top margin of 4,
// a row given at y 100 is kept at 112.
void PanelListAreaModel::rowRect(const QString& id, const QRectF& given) {
    // The sections sit inside the margins and the padding of the content.
    const QRectF rect = given.translated(frame_.padding, frame_.topMargin + frame_.padding);
    const auto row = std::find_if(rows_.begin(), rows_.end(), [&id](const list::RowRect& r) { return r.id == id; });
    // A row without height is taken off the list, so it stops counting as visible. Otherwise each
    // id has one entry, which is updated in place.
    if (rect.height() <= 0) {
        if (row != rows_.end())
            rows_.erase(row);
    } else if (row != rows_.end()) {
        row->rect = rect;
    } else {
        rows_.push_back({id, rect});
    }
    updateVisible();
    // Only the target's own row starts another attempt; without a target the comparison is false.
    if (state_.scrollTarget == id)
        scrollToTarget();
}

void PanelListAreaModel::updateVisible() {
    // The viewport is set in content coordinates by the offset, to match the stored rows. A card
    // counts as visible from nine tenths of its height.
    state_.visibleCardIds = list::visibleIds(rows_, QRectF(0, offset_, viewWidth_, viewHeight_), 0.9);
}

// The `none` case leaves the switch for the last return, which also answers for a value outside
// the enum.
QString PanelListAreaModel::dayRowName() const {
    switch (dayRow_) {
    case list::DayRow::glassDayCard: return QStringLiteral("glassDayCard");
    case list::DayRow::nextMeeting: return QStringLiteral("nextMeeting");
    case list::DayRow::none: break;
    }
    return QStringLiteral("none");
}

QString PanelListAreaModel::separatorName() const {
    switch (bottom_.separator) {
    case list::BottomSeparator::none: return QStringLiteral("none");
    case list::BottomSeparator::bar: return QStringLiteral("bar");
    case list::BottomSeparator::divider: break;
    }
    return QStringLiteral("divider");
}

QString PanelListAreaModel::backgroundName() const {
    switch (background_) {
    case list::ListBackground::paper: return QStringLiteral("paper");
    case list::ListBackground::glanceSky: return QStringLiteral("glanceSky");
    case list::ListBackground::none: return QStringLiteral("none");
    case list::ListBackground::skyGlow: break;
    }
    return QStringLiteral("skyGlow");
}

// Rounds to the nearest millisecond instead of cutting off: 2.0006 seconds gives 2001.
QDateTime PanelListAreaModel::now() const {
    return QDateTime::fromMSecsSinceEpoch(
        qint64(std::llround(coreState(model_).exactNow.unixSeconds() * 1000)), QTimeZone::utc());
}

// Reads the model's toast at the time of the call, as do the getters below; each gives an empty or
// false answer when there is none.
QString PanelListAreaModel::toastText() const {
    const std::optional<Toast>& toast = coreState(model_).toast();
    return toast ? toast->text : QString();
}

bool PanelListAreaModel::toastUndoable() const {
    const std::optional<Toast>& toast = coreState(model_).toast();
    return toast && toast->canUndo();
}

QString PanelListAreaModel::offerTitle() const {
    const std::optional<Toast>& toast = coreState(model_).toast();
    return toast && toast->offer ? toast->offer->buttonText() : QString();
}

QString PanelListAreaModel::offerHelp() const {
    const std::optional<Toast>& toast = coreState(model_).toast();
    return toast && toast->offer ? toast->offer->helpText() : QString();
}

QString PanelListAreaModel::toastId() const {
    const std::optional<Toast>& toast = coreState(model_).toast();
    return toast ? toast->id : QString();
}

void PanelListAreaModel::undo() {
    sending::undoLast(model_);
}

void PanelListAreaModel::acceptOffer() {
    const std::optional<Toast>& toast = coreState(model_).toast();
    // The toast may have run out or been replaced between showing and the click, so a missing
    // offer ends the call.
    if (!toast || !toast->offer)
        return;
    // Accepting replaces the toast the offer lives in.
    const ToastOffer offer = *toast->offer;
    day::acceptOffer(model_, offer);
}

} // namespace brx
