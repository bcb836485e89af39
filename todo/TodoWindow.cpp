/*
 * Holds the state of the to-do window and turns keys and clicks into changes of the model. Changes
 * in the core state ask for a deferred refresh, which picks the cards again, brings the three row
 * lists up to date and then settles the header, the side pane and the selection. Actions on a card
 * mostly go to the model and leave the lists to that refresh. The selection, the focus and the
 * ticks in progress live only here, and marks passes them to the to-do rows.
 */
#include "todo/TodoWindow.h"

#include "day/ToastOffers.h"
#include "day/UndoLast.h"
#include "foundation/Clock.h"
#include "foundation/Kept.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "panel/GlassGlance.h"
#include "sending/OpenInSource.h"
#include "todo/FinishTodo.h"
#include "todo/TodoLabels.h"
#include "todo/TodoSections.h"
#include "todo/TodoSelection.h"
#include "ui/Appearance.h"

#include <QLocale>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::list {

TodoHeader todoHeader(qsizetype todos, qsizetype doneToday, const QString& date) {
    // The count is filled into the literal before the date is put in front, so nothing in the date
    // text can be taken for a placeholder.
    if (todos > 0)
        return {QStringLiteral("Today"), date + QStringLiteral(" \u00B7 %1 left").arg(todos), 34, 58};
    TodoHeader header{QStringLiteral("You\u2019re done for today."), QString(), 30, 96};
    header.subtitle = doneToday == 0 ? QStringLiteral("Nothing left on your list. Enjoy the quiet.")
                                     : QStringLiteral("%1 done. Nothing left on your list.").arg(doneToday);
    return header;
}

QString todoDate(Timestamp now) {
    // An ICU skeleton asking for the weekday, the month's name and the day; the locale decides
    // their order and punctuation.
    return zonedSkeletonText(now, QStringLiteral("EEEEMMMMd"), QLocale(), Calendar::current().timeZone);
}

// Must be asked while the row is still listed, since its neighbours are found by its place. In a,
// b, c the answer for b is c and for c it is b.
std::optional<QString> nextSelection(const QString& id, const std::vector<QString>& rows) {
    const auto at = std::find(rows.begin(), rows.end(), id);
    // With at least two rows, a last row has one before it, so stepping back below is valid.
    if (at == rows.end() || rows.size() < 2)
        return std::nullopt;
    return at + 1 != rows.end() ? *(at + 1) : *(at - 1);
}

TodoWindowModel::TodoWindowModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), todos_(new TodoRowList(this)), maybes_(new TodoRowList(this)),
      done_(new TodoRowList(this)), addField_(new TodoAddFieldModel(model, this)),
      itemBody_(new ItemPanelModel(model, this)) {
    itemBody_->setGlassSea(true);
    itemBody_->setGlassActions(GlassActions::onPage);
    // The panel gives the keys back to the list.
    connect(itemBody_, &ItemPanelModel::refocusListAsked, this, [this] { setFocus(ListField); });
    CoreState& core = coreState(model_);
    // One reading of the lists per turn of the event loop, however many
    // changes came in it. The kept needs-you list is dropped before the
    // change that makes it stale is stored, so it is read after the change.
    const auto again = [this] { refreshSoon_.ask(); };
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    connect(&core, &CoreState::nowMinuteChanged, this, again);
    connect(&core.keptNeedsYou, &KeptBase::generationChanged, this, again);
    // The toast is refreshed at once and not through refreshSoon_. It also follows the shown time,
    // because a toast stops being visible by age without any change to the toast itself.
    connect(&core, &CoreState::toastChanged, this, &TodoWindowModel::refreshToast);
    connect(&core, &CoreState::shownNowChanged, this, &TodoWindowModel::refreshToast);
    connect(&Appearance::shared(), &Appearance::changed, this, &TodoWindowModel::motionChanged);
    // Runs before the focus is set, because setFocus selects the first to-do and needs the rows to
    // be there.
    refresh();
    refreshToast();
    // The list has the keyboard when the window opens.
    setFocus(ListField);
}

TodoWindowModel::~TodoWindowModel() = default;

QDateTime TodoWindowModel::moment() const {
    return QDateTime::fromMSecsSinceEpoch(qint64(coreState(model_).nowMinute().unixSeconds() * 1000));
}

void TodoWindowModel::refresh() {
    const Timestamp now = coreState(model_).exactNow;
    const std::vector<Loop>& loops = coreState(model_).loops();

    // The to-dos and the maybes come from one pool.
    const std::vector<Loop> pool = todoPool(model_);
    const Calendar calendar = Calendar::current();
    // Only cards that name a lead can be a to-do's same-task cards.
    std::vector<Loop> following;
    for (const Loop& loop : loops)
        if (loop.sameAs)
            following.push_back(loop);
    std::vector<TodoRowTexts> rows;
    for (const Loop& loop : pickTodos(pool, now, calendar))
        rows.push_back(todoRowTexts(loop, todoAlso(loop.id, following), TodoRowKind::todo, now));
    // Ids are compared before and after, so that only rows that come, go or move can shift the
    // selection; new texts alone never do.
    const std::vector<QString> idsBefore = todos_->ids();
    todos_->follow(std::move(rows));
    const bool idsChanged = todos_->ids() != idsBefore;
    rows.clear();
    // Maybe and done rows stand for their own card only, so they are given no same-task cards.
    for (const Loop& loop : pickMaybes(pool, now, calendar))
        rows.push_back(todoRowTexts(loop, {}, TodoRowKind::maybe, now));
    maybes_->follow(std::move(rows));
    rows.clear();
    for (const Loop& loop : list::doneToday(model_))
        rows.push_back(todoRowTexts(loop, {}, TodoRowKind::done, now));
    done_->follow(std::move(rows));

    // Comes after the lists have been brought up to date, as it uses their counts.
    header_ = todoHeader(todos_->count(), done_->count(), todoDate(now));

    // The pane beside the list shows its card while it is open; a card
    // closed, sent or removed elsewhere closes the pane.
    const Loop* detail = detailID_ ? findLoop(model_, *detailID_) : nullptr;
    if (detail && detail->status != Loop::Status::open)
        detail = nullptr;
    // Must run before showDetail, which overwrites detailPresent_. An id whose card was not open
    // when it was chosen has never been shown, so it is kept, and the pane appears if the card is
    // open at a later refresh.
    if (!detail && detailPresent_)
        detailID_.reset();
    showDetail(detail);

    // When the rows change, a selection that is no row moves to the first
    // row (a maybe opened from its section stays selected until then).
    if (idsChanged && selectedID_ && todos_->indexOf(*selectedID_) < 0)
        setSelected(todos_->count() > 0 ? std::optional(todos_->rows().front().id) : std::nullopt);
    marks();
    seaVesk_ = list::glassVesk(model_);
    emit changed();
}

void TodoWindowModel::showDetail(const Loop* detail) {
    const QString id = detail ? detail->id : QString();
    // Sent while itemBody_ still holds the old card, so a listener can act on it before it is
    // replaced. The argument is true when the pane closes and false when another card takes over;
    // a refresh of the same card sends nothing.
    if (detailPresent_ && id != itemBody_->loopId())
        emit detailWillChange(!detail);
    detailPresent_ = detail != nullptr;
    itemBody_->setLoopId(id);
}

void TodoWindowModel::refreshToast() {
    const bool shown =
        coreState(model_).toast() && toastVisible(*coreState(model_).toast(), coreState(model_).exactNow);
    // Staying hidden is the only case without a signal. A toast that stays visible is announced
    // again, since its text or offer may have changed.
    if (shown == toastShown_ && !shown)
        return;
    toastShown_ = shown;
    emit toastChanged();
}

// Reads the stored toast whether or not it is still visible; toastShown_ tells the two apart.
QString TodoWindowModel::toastText() const {
    return coreState(model_).toast() ? coreState(model_).toast()->text : QString();
}

bool TodoWindowModel::toastUndoable() const {
    return coreState(model_).toast() && coreState(model_).toast()->canUndo();
}

bool TodoWindowModel::toastNeedsAttention() const {
    return coreState(model_).toast() && coreState(model_).toast()->needsAttention;
}

QString TodoWindowModel::toastOfferTitle() const {
    const std::optional<Toast>& toast = coreState(model_).toast();
    return toast && toast->offer ? toast->offer->buttonText() : QString();
}

QString TodoWindowModel::toastOfferHelp() const {
    const std::optional<Toast>& toast = coreState(model_).toast();
    return toast && toast->offer ? toast->offer->helpText() : QString();
}

void TodoWindowModel::acceptToastOffer() {
    const std::optional<Toast>& toast = coreState(model_).toast();
    // The core state can still hold a toast whose time is over, so its presence is not enough: the
    // offer counts only while it is shown.
    if (!toastShown_ || !toast || !toast->offer)
        return;
    // Accepting replaces the toast the offer lives in.
    const ToastOffer offer = *toast->offer;
    day::acceptOffer(model_, offer);
}

QString TodoWindowModel::maybesHeader() const {
    return todoSectionHeader(TodoSection::maybes, maybes_->count());
}

QString TodoWindowModel::doneHeader() const {
    return todoSectionHeader(TodoSection::done, done_->count());
}

QString TodoWindowModel::maybesHelp() const {
    return todoSectionHelp(TodoSection::maybes, maybesOpen_);
}

QString TodoWindowModel::doneHelp() const {
    return todoSectionHelp(TodoSection::done, doneOpen_);
}

void TodoWindowModel::setFocus(Field focus) {
    if (focus == focus_)
        return;
    focus_ = focus;
    // Coming to the list without a selection picks the first row, so the keys have a row to act
    // on.
    if (focus_ == ListField && !selectedID_ && todos_->count() > 0)
        setSelected(todos_->rows().front().id);
    // Needed even when the selection stays the same, because moving the focus alone turns the
    // highlight on or off.
    marks();
    emit focusChanged();
}

void TodoWindowModel::setSelected(std::optional<QString> id) {
    // Stops here when nothing changes, so callers may set the same id again without causing
    // signals.
    if (id == selectedID_)
        return;
    selectedID_ = std::move(id);
    marks();
    emit selectionChanged();
}

void TodoWindowModel::marks() {
    // The highlight is drawn only while the list has the focus. selectedID_ itself is kept, so the
    // same row lights up again when the focus returns.
    todos_->setMarks(focus_ == ListField ? selectedId() : QString(), ticking_);
}

// Returns whether the key was used. The arrow keys always are; the keys that act on a card need a
// selected row among the to-dos, and Escape needs a chosen card for the pane.
bool TodoWindowModel::listKey(int key) {
    // A selection alone is not enough: it may name a maybe that was opened from its section, which
    // is no row of this list.
    const bool onRow = selectedID_ && todos_->indexOf(*selectedID_) >= 0;
    switch (key) {
    case Qt::Key_Down:
        moveSelection(1);
        return true;
    case Qt::Key_Up:
        // Up leaves the list only from the first row or without a selection. A selected id outside
        // the list has index -1 and goes to moveSelection, which picks the first row.
        if (!selectedID_ || todos_->indexOf(*selectedID_) == 0)
            setFocus(AddField);
        else
            moveSelection(-1);
        return true;
    case Qt::Key_Space:
        if (!onRow)
            return false;
        tick(*selectedID_);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!onRow)
            return false;
        open(*selectedID_);
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        // The order matters: onRow guarantees an index of 0 or more before it is used to reach
        // into the rows.
        if (!onRow || !todos_->rows()[std::size_t(todos_->indexOf(*selectedID_))].dismissible)
            return false;
        dismissSelected(*selectedID_);
        return true;
    }
    case Qt::Key_Escape:
        if (!detailID_)
            return false;
        closeDetail();
        return true;
    default:
        return false;
    }
}

void TodoWindowModel::moveSelection(int offset) {
    const int n = todos_->count();
    if (n == 0)
        return;
    setFocus(ListField);
    const int at = selectedID_ ? todos_->indexOf(*selectedID_) : -1;
    // The ends hold and do not wrap: in three rows, going down from index 2 stays at 2. A
    // selection outside the list lands on the first row whatever the offset.
    const int to = at < 0 ? 0 : std::clamp(at + offset, 0, n - 1);
    setSelected(todos_->rows()[std::size_t(to)].id);
}

void TodoWindowModel::select(const QString& id) {
    // Selecting before taking the focus keeps setFocus from picking the first row in between.
    setSelected(id);
    setFocus(ListField);
}

void TodoWindowModel::tick(const QString& id) {
    // A second press during the delay is ignored, so one tick cannot finish the card twice.
    if (ticking_.contains(id))
        return;
    // Worked out now, while the row is certain to have its place in the list; a refresh during the
    // delay may reorder the rows.
    const std::optional<QString> next = nextSelection(id, todos_->ids());
    ticking_.insert(id);
    marks();
    // The row closes after its delay even when the window has gone by then.
    AppModel* model = &model_;
    // The callback hangs on the model's object and can outlive this window. The QPointer turns
    // null when the window goes, and then only the card is finished, without touching selection or
    // ticks.
    QPointer<TodoWindowModel> self(this);
    envOf(model_).clock->callAfter(tickDelay(Appearance::shared().reduceMotion()), modelObject(model_),
                                   [model, self, id, next] {
                                       if (!self) {
                                           finishTodo(*model, id, /*done=*/true);
                                           return;
                                       }
                                       self->finish(id, next, /*done=*/true);
                                       // Without this a card that returns to the list, for example
                                       // after an undo, would be drawn ticked and could not be
                                       // ticked again.
                                       self->ticking_.remove(id);
                                       self->marks();
                                   });
}

// Duration and easing for the views both come from here, so they stay a matching pair. OutBack
// runs slightly past its end value and settles back; with reduced motion a quick ease takes its
// place.
Motion TodoWindowModel::tickAnimation(bool reduceMotion) {
    return reduceMotion ? quickEaseAnimation() : Motion{320, QEasingCurve::OutBack};
}

int TodoWindowModel::tickDuration() const {
    return tickAnimation(Appearance::shared().reduceMotion()).milliseconds;
}

int TodoWindowModel::tickEasing() const { return int(tickAnimation(Appearance::shared().reduceMotion()).easing); }

void TodoWindowModel::dismissSelected(const QString& id) {
    // The neighbour is found while the arguments are evaluated, before finish can take the card
    // out. There is no tick and no delay on this path.
    finish(id, nextSelection(id, todos_->ids()), /*done=*/false);
}

void TodoWindowModel::finish(const QString& id, const std::optional<QString>& next, bool done) {
    finishTodo(model_, id, done);
    // The selection moves on only if it is still on the finished card, since the user may have
    // gone elsewhere during the delay. `id` can refer to the string inside selectedID_, as listKey
    // passes it, so it must not be used after setSelected.
    if (selectedID_ == id)
        setSelected(next);
}

void TodoWindowModel::open(const QString& id) {
    setSelected(id);
    const Loop* loop = findLoop(model_, id);
    if (!loop)
        return;
    // A real card with a reference opens in its source, and the side pane is left as it is. Sample
    // cards and cards with nothing to open go to the pane.
    if (canOpen(*loop) && !loop->isDemo) {
        sending::openInSource(model_, id);
        return;
    }
    coreState(model_).setFocusedLoopID(id);
    detailID_ = id;
    showDetail(loop->status == Loop::Status::open ? loop : nullptr);
    emit changed();
}

void TodoWindowModel::closeDetail() {
    if (!detailID_)
        return;
    // The id is cleared before showDetail and setFocus send their signals, so a listener that asks
    // meanwhile finds no chosen card.
    detailID_.reset();
    showDetail(nullptr);
    setFocus(ListField);
    emit changed();
}

void TodoWindowModel::toggleMaybes() {
    // Only the flag flips. The rows are kept up to date while the section is folded, so its header
    // can show the right count.
    maybesOpen_ = !maybesOpen_;
    emit changed();
}

void TodoWindowModel::toggleDone() {
    doneOpen_ = !doneOpen_;
    emit changed();
}

void TodoWindowModel::makeTodo(const QString& id) {
    // The qualifier is needed: inside the class the plain name finds this member and hides the
    // free function.
    list::makeTodo(model_, id);
}

void TodoWindowModel::notATodo(const QString& id) {
    list::notATodo(model_, id);
}

void TodoWindowModel::undo() {
    sending::undoLast(model_);
}

} // namespace brx::list
