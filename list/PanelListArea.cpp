/*
 * Works out the list's frame, fades, day row and toast, and scrolls the focused card into view.
 * The free functions in `list` do the calculations; PanelListAreaModel feeds them from the core
 * state, the view state and its inputs, and emits changed only when a result differs. Focus takes
 * its own path: refreshFocus finds the focused card, reveal unfolds its section and sets
 * scrollTarget, and scrollToTarget asks for the scroll once that card's row has a known rectangle.
 * The view reports scroll positions and row rectangles back, and both renew the set of visible
 * cards.
 */
#include "list/PanelListArea.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/records/Moment.h"
#include "model/records/PromiseLens.h"
#include "model/records/Today.h"
#include "sending/UndoLast.h"
#include "ui/SectionLabel.h"

#include <algorithm>

namespace brx {

namespace list {

double listHeightCap(bool listClear) { return listClear ? 432 : 560; }

ListAreaFrame listAreaFrame(const ListAreaPlace& place) {
    ListAreaFrame frame;
    const double cap = listHeightCap(place.listClear);
    // Outside a window the height follows the content between 120 and the cap: with a cap of 560,
    // content of 80 gives 120 and content of 900 gives 560. In a window the height keeps its
    // default.
    if (!place.inWindow)
        frame.height = std::min(std::max(place.contentHeight, 120.0), cap);
    frame.topMargin = place.listPaneOn ? 4 : 0;
    // Outside a window the large margin appears only once the content exceeds the cap; content of
    // exactly 560 under a cap of 560 still gets 0.
    if (place.inWindow)
        frame.bottomMargin = 28;
    else
        frame.bottomMargin = place.contentHeight > cap ? 96 : 0;
    frame.spacing = place.twoPanes ? 2 : 8;
    frame.padding = place.twoPanes ? 8 : 12;
    if (place.inWindow && !place.glassSea)
        frame.widthLimit = 600;
    // Indicators are off only when two panes and the glass sea come together.
    frame.indicators = !(place.twoPanes && place.glassSea);
    return frame;
}

ListFades listFades(bool listPaneOn, bool listScrolled, bool moreBelow) {
    // An edge with nothing beyond it gets no fade. With the list pane on, a list in mid-scroll has
    // 18 at the top and 22 at the bottom; without it, 28 and 14.
    return {.top = listScrolled ? (listPaneOn ? 18.0 : 28.0) : 0.0,
            .bottom = moreBelow ? (listPaneOn ? 22.0 : 14.0) : 0.0};
}

QSet<QString> visibleIds(const std::vector<RowRect>& rows, const QRectF& viewport, double threshold) {
    QSet<QString> ids;
    for (const RowRect& row : rows) {
        const double height = row.rect.height();
        // A row without height would otherwise pass the test below with 0 >= 0.
        if (height <= 0)
            continue;
        // With a threshold of 0.9, a row from 50 to 150 counts in a viewport ending at 145 (95 of
        // 100 shown) but not in one ending at 135 (85). A row outside the viewport gives a
        // negative value and fails. A row much taller than the viewport cannot reach the share at
        // all.
        const double shown = std::min(row.rect.bottom(), viewport.bottom()) - std::max(row.rect.top(), viewport.top());
        if (shown >= threshold * height)
            ids.insert(row.id);
    }
    return ids;
}

std::vector<QString> rowOrder(const std::vector<RowRect>& rows) {
    std::vector<const RowRect*> sorted;
    for (const RowRect& row : rows)
        sorted.push_back(&row);
    // Rows arrive in the order they were reported, not by position. Sorting pointers leaves the
    // caller's rows alone, and rows with equal tops keep their reported order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RowRect* a, const RowRect* b) { return a->rect.top() < b->rect.top(); });
    std::vector<QString> ids;
    for (const RowRect* row : sorted)
        ids.push_back(row->id);
    return ids;
}

// A focused id that is not among the list's cards counts as no focus here.
std::optional<QString> focusedInList(const std::vector<Loop>& listLoops, const std::optional<QString>& focused) {
    if (!focused)
        return std::nullopt;
    for (const Loop& loop : listLoops)
        if (loop.id == *focused)
            return loop.id;
    return std::nullopt;
}

std::optional<Meeting> pinnedMeeting(const AppModel& model, const std::optional<GamePlan>& plan) {
    std::optional<Meeting> meeting = meetingNow(model);
    if (!meeting)
        meeting = day::nextMeetingToday(model);
    if (!meeting)
        return std::nullopt;
    // A meeting that the plan already has a section for is not pinned as well. The search ends
    // there: if meetingNow gave that meeting, the next one is not tried in its place.
    if (plan)
        for (const GamePlan::Section& section : plan->sections)
            if (section.meetingID == meeting->id)
                return std::nullopt;
    return meeting;
}

DayRow dayRow(bool twoPanes, bool glassSea, bool pinned) {
    if (!twoPanes)
        return DayRow::none;
    // The glass day card shows with or without a pinned meeting.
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
    // Gives the returned reference something lasting to refer to when no group matches.
    static const std::vector<Loop> none;
    if (!inputs.groupsOn)
        return inputs.needsYou;
    for (const PromiseLens::Group& group : inputs.groups)
        if (group.direction == PromiseLens::Direction::youOwe)
            return group.loops;
    return none;
}

} // namespace

// Decides without changing anything: the result says which section to unfold and where to scroll,
// and the model's reveal applies it.
std::optional<Reveal> revealFocused(const std::optional<QString>& id, bool planDueHere, const PanelViewState& state,
                                    const PanelListInputs& inputs, const std::vector<QString>& shown) {
    if (!id || planDueHere)
        return std::nullopt;
    Reveal reveal;
    const auto folded = [&id](const std::vector<Loop>& loops) {
        const std::optional<std::size_t> at = indexIn(loops, *id);
        // Places count from 0, so the sixth card (5) needs no unfolding and the seventh (6) is the
        // first that does.
        return at && *at > 5;
    };
    // Only the first section holding the card deep enough is considered, and its flag is set only
    // if the section is not unfolded yet.
    if (folded(needsYouShown(inputs)))
        reveal.showAll = !state.showAll;
    else if (folded(inputs.followUps))
        reveal.showAllWaiting = !state.showAllWaiting;
    else if (folded(inputs.teamInbox))
        reveal.showAllTeam = !state.showAllTeam;

    reveal.scrollTo = *id;
    const auto at = std::find(shown.begin(), shown.end(), *id);
    // For a card out of sight with no detail beside the list, the row before it is brought to the
    // top: with rows a, b, c and focus on c, the target is b. The first row has none before it,
    // and a card still folded away is not in `shown`; both stay their own target.
    if (!state.detailBeside && !state.visibleCardIds.contains(*id) && at != shown.end() && at != shown.begin()) {
        reveal.scrollTo = *(at - 1);
        reveal.toTop = true;
    }
    return reveal;
}

// Moves no further than needed unless toTop is set. At offset 100 with a view of 400, a row from
// 450 to 560 ends below 500, so the offset becomes 160; a row already inside leaves it at 100.
double scrollOffsetFor(const QRectF& row, bool toTop, double offset, double viewHeight, double contentHeight) {
    double target = offset;
    if (toTop || row.top() < offset)
        target = row.top();
    else if (row.bottom() > offset + viewHeight)
        target = row.bottom() - viewHeight;
    // The inner max keeps the upper bound from going below 0 when the content is shorter than the
    // view, as std::clamp needs ordered bounds.
    return std::clamp(target, 0.0, std::max(0.0, contentHeight - viewHeight));
}

bool toastOnList(bool twoPanes, bool glassSea, const std::optional<Toast>& toast, Timestamp now) {
    return !(twoPanes && glassSea) && toast && toastVisible(*toast, now);
}

} // namespace list

PanelListAreaModel::PanelListAreaModel(AppModel& model, PanelViewState& state, QObject* parent)
    : QObject(parent), model_(model), state_(state) {
    CoreState& core = model.core();
    // The toast runs out on the clock's tick, which moves the shown time.
    for (auto signal : {&CoreState::toastChanged, &CoreState::shownNowChanged, &CoreState::meetingsChanged,
                        &CoreState::prefsChanged})
        connect(&core, signal, this, &PanelListAreaModel::refresh);
    connect(&core, &CoreState::focusedLoopIDChanged, this, &PanelListAreaModel::refreshFocus);
    connect(&core, &CoreState::loopsChanged, this, &PanelListAreaModel::refreshFocus);
    // refresh reads state_ but must not write to it, or the change could lead straight back here.
    connect(&state, &PanelViewState::changed, this, &PanelListAreaModel::refresh);
    refresh();
    refreshFocus();
}

void PanelListAreaModel::setInputs(const list::PanelListInputs& inputs) {
    // Stored before both refreshes, since reveal also reads the inputs. New inputs alone do not
    // scroll; that takes a change of focus.
    inputs_ = inputs;
    refresh();
    refreshFocus();
}

void PanelListAreaModel::refresh() {
    list::ListAreaPlace place;
    place.inWindow = state_.inWindow;
    place.twoPanes = state_.twoPanes;
    place.glassSea = state_.glassSea;
    place.listPaneOn = inputs_.listPaneOn;
    place.listClear = list::listIsClearNow(model_, inputs_.planDueHere);
    place.contentHeight = state_.contentHeight;
    const list::ListAreaFrame frame = list::listAreaFrame(place);
    const list::ListFades fades = list::listFades(inputs_.listPaneOn, state_.listScrolled, state_.moreBelow);
    // With one pane no meeting is looked up. The plan is passed on only when planHasList is set;
    // otherwise none of its sections can keep the meeting from being pinned.
    std::optional<Meeting> pinned = state_.twoPanes
                                        ? list::pinnedMeeting(model_, inputs_.planHasList ? inputs_.plan : std::nullopt)
                                        : std::nullopt;
    const list::DayRow dayRow = list::dayRow(state_.twoPanes, state_.glassSea, pinned.has_value());
    const std::optional<Toast>& toast = model_.core().toast();
    const bool toastShown = list::toastOnList(state_.twoPanes, state_.glassSea, toast, model_.core().exactNow);
    // Only a real change is told: the view reports its heights back while
    // it lays itself out.
    if (frame == frame_ && fades == fades_ && dayRow == dayRow_ && pinned == pinned_ && toastShown == toastShown_ &&
        toast == toast_)
        return;
    // All fields are stored before the signal, so a listener reads one consistent set.
    frame_ = frame;
    fades_ = fades;
    pinned_ = std::move(pinned);
    dayRow_ = dayRow;
    toastShown_ = toastShown;
    // The text getters read the core's toast directly; this copy serves to notice a new toast
    // while toastShown stays the same.
    toast_ = toast;
    emit changed();
}

void PanelListAreaModel::refreshFocus() {
    const std::optional<QString> focused = list::focusedInList(model_.listLoops(), model_.core().focusedLoopID());
    // Loops change often without moving the focus; returning here keeps the list from scrolling
    // again each time.
    if (focused == focused_)
        return;
    focused_ = focused;
    // Until listShown has been called a new focus is only remembered; listShown then reveals it
    // without animation.
    if (revealed_)
        reveal(true);
}

void PanelListAreaModel::listShown() {
    revealed_ = true;
    reveal(false);
}

void PanelListAreaModel::reveal(bool animated) {
    const std::optional<list::Reveal> r =
        list::revealFocused(focused_, inputs_.planDueHere, state_, inputs_, list::rowOrder(rows_));
    if (!r)
        return;
    // Sections are only ever unfolded here, not folded back.
    if (r->showAll)
        state_.set(&PanelViewState::showAll, true);
    if (r->showAllWaiting)
        state_.set(&PanelViewState::showAllWaiting, true);
    if (r->showAllTeam)
        state_.set(&PanelViewState::showAllTeam, true);
    // A card unfolded just now has no row yet: the list scrolls once the
    // row reports its place.
    state_.set(&PanelViewState::scrollTarget, std::optional<QString>(r->scrollTo));
    // Kept in a member because the scroll may happen later, from rowRect, when the reveal result
    // is gone.
    toTop_ = r->toTop;
    scrollToTarget(animated);
}

void PanelListAreaModel::scrollToTarget(bool animated) {
    if (!state_.scrollTarget)
        return;
    const auto row = std::find_if(rows_.begin(), rows_.end(),
                                  [this](const list::RowRect& r) { return r.id == *state_.scrollTarget; });
    // The target stays set, so the row's next report tries again.
    if (row == rows_.end())
        return;
    // Copied, as listeners to the state change below could report rows and shift the vector. The
    // target is cleared before the signal so that row reports caused by the scroll do not request
    // it again.
    const QRectF rect = row->rect;
    state_.set(&PanelViewState::scrollTarget, std::optional<QString>());
    emit scrollRequested(list::scrollOffsetFor(rect, toTop_, offset_, viewHeight_, scrollHeight_), animated);
}

void PanelListAreaModel::setContentHeight(double height) {
    state_.set(&PanelViewState::contentHeight, height);
}

void PanelListAreaModel::scrollMoved(double offset, double viewWidth, double viewHeight, double contentHeight) {
    // The measures are kept for updateVisible below and for later calls to scrollToTarget.
    offset_ = offset;
    viewWidth_ = viewWidth;
    viewHeight_ = viewHeight;
    scrollHeight_ = contentHeight;
    const ScrollEdges edges = scrollEdges(offset, contentHeight, viewHeight);
    state_.set(&PanelViewState::listScrolled, edges.above);
    state_.set(&PanelViewState::moreBelow, edges.below);
    updateVisible();
}

void PanelListAreaModel::rowRectReported(const QString& id, double x, double y, double width, double height) {
    rowRect(id, QRectF(x, y, width, height));
}

void PanelListAreaModel::rowRect(const QString& id, const QRectF& given) {
    // The sections sit inside the margins and the padding of the content.
    const QRectF rect = given.translated(frame_.padding, frame_.topMargin + frame_.padding);
    const auto row = std::find_if(rows_.begin(), rows_.end(), [&id](const list::RowRect& r) { return r.id == id; });
    // A report without height means the row is gone, so it leaves both the order and the visible
    // set.
    if (rect.height() <= 0) {
        if (row != rows_.end())
            rows_.erase(row);
    } else if (row != rows_.end()) {
        row->rect = rect;
    } else {
        rows_.push_back({id, rect});
    }
    updateVisible();
    // This is where a scroll waiting for a newly unfolded card is carried out.
    if (state_.scrollTarget == id)
        scrollToTarget(revealed_);
}

void PanelListAreaModel::updateVisible() {
    // A card counts as visible with at least nine tenths of its height in view; revealFocused
    // relies on this set.
    state_.set(&PanelViewState::visibleCardIds,
               list::visibleIds(rows_, QRectF(0, offset_, viewWidth_, viewHeight_), 0.9));
}

QString PanelListAreaModel::dayRowName() const {
    switch (dayRow_) {
    case list::DayRow::glassDayCard: return QStringLiteral("glassDayCard");
    case list::DayRow::nextMeeting: return QStringLiteral("nextMeeting");
    case list::DayRow::none: break;
    }
    return QStringLiteral("none");
}

// The toast getters return an empty string or false when there is no toast, so the view can bind
// to them at any time.
QString PanelListAreaModel::toastText() const {
    const std::optional<Toast>& toast = model_.core().toast();
    return toast ? toast->text : QString();
}

bool PanelListAreaModel::toastUndoable() const {
    const std::optional<Toast>& toast = model_.core().toast();
    return toast && toast->canUndo();
}

QString PanelListAreaModel::offerTitle() const {
    const std::optional<Toast>& toast = model_.core().toast();
    return toast && toast->offer ? toast->offer->buttonText() : QString();
}

QString PanelListAreaModel::offerHelp() const {
    const std::optional<Toast>& toast = model_.core().toast();
    return toast && toast->offer ? toast->offer->helpText() : QString();
}

QString PanelListAreaModel::toastId() const {
    const std::optional<Toast>& toast = model_.core().toast();
    return toast ? toast->id : QString();
}

void PanelListAreaModel::undo() {
    sending::undoLast(model_);
}

void PanelListAreaModel::acceptOffer() {
    const std::optional<Toast>& toast = model_.core().toast();
    if (!toast || !toast->offer)
        return;
    // Accepting replaces the toast the offer lives in.
    const ToastOffer offer = *toast->offer;
    model_.acceptOffer(offer);
}

} // namespace brx
