/*
 * Builds the rows of the simple window's list and serves them, with the meeting and free stretch
 * above them, to QML. Most model signals ask refreshSoon_, which leads to refresh(): it takes the
 * shared read, has simpleListRows turn it into rows and passes them to SimpleListRows::followRows.
 * Item rows start without content and get it when a view first reads them. Focus moves, the leave
 * button and the clock have narrower refreshes that do not rebuild the rows.
 */
#include "windows/SimpleList.h"

#include "capture/QuickAddPanel.h"
#include "data/Focus.h"
#include "day/DaySummary.h"
#include "day/DaySummaryText.h"
#include "foundation/APIError.h"
#include "foundation/Kept.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "google/EventMeetings.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/MeetingCall.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "panel/SimpleListRows.h"
#include "panel/SimpleRow.h"
#include "panel/SimpleRows.h"
#include "panel/SnoozedLine.h"
#include "people/OpenPerson.h"
#include "platform/LinkOpener.h"
#include "sending/RestForTomorrow.h"
#include "ui/Appearance.h"
#include "ui/Theme.h"
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows {

std::optional<Meeting> simpleNextMeeting(const AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    for (const Meeting& m : coreState(model).meetings()) {
        // Seconds until the start, negative once it has begun. A 10:00 meeting qualifies from 9:00
        // (3600) and still at 10:09 (-540), but not at 10:10 (-600). The first match in the
        // model's order is taken, not the nearest.
        const double ahead = m.start - now;
        if (!m.attendees.empty() && ahead > -600 && ahead <= 3600)
            return m;
    }
    return std::nullopt;
}

std::vector<SimpleListRow> simpleListRows(AppModel& model) {
    return simpleListRows(model, list::simpleListSplit(model), list::simpleWatchedRows(model));
}

SimpleListRead readSimpleList(AppModel& model) {
    SimpleListRead read{list::simpleListSplit(model), list::simpleWatchedRows(model), {}};
    read.ids.reserve(qsizetype(read.split.now.size() + read.split.canWait.size() + read.watched.size()));
    // The parts go in the order the rows are drawn, so a step goes to the next row down. Items
    // that can wait are included even while the fold is closed, so an id here may have no row.
    for (const std::vector<Loop>* part : {&read.split.now, &read.split.canWait, &read.watched})
        for (const Loop& loop : *part)
            read.ids << loop.id;
    return read;
}

std::vector<SimpleListRow> simpleListRows(AppModel& model, const list::SimpleListSplit& split,
                                          const std::vector<Loop>& watched) {
    std::vector<Loop> named = split.now;
    named.insert(named.end(), split.canWait.begin(), split.canWait.end());
    // Taken before the watched rows are added: the divider and the reading line depend on the
    // list's own items alone, while the names are worked out over all rows together.
    const bool anyItem = !named.empty();
    named.insert(named.end(), watched.begin(), watched.end());
    const TextMap<QString> names = list::rowNamesOf(model, named);

    const std::optional<QString>& focused = coreState(model).focusedLoopID();
    const std::optional<QString>& shown = listState(model).shownLoopID();
    // True when the focus is on an item other than the shown one. With "b" focused and "a" shown,
    // row "b" is selected and chosen; once "b" is shown too, it is only selected. With nothing
    // shown, the focused row is chosen.
    const bool chosen = focused && (!shown || *shown != *focused);
    const bool open = listState(model).canWaitOpen();
    std::vector<SimpleListRow> rows;
    const auto add = [&](const Loop& loop, bool muted) {
        const auto name = names.find(loop.id);
        const QString shownName = name != names.end() ? name->second : loop.counterpartLabel();
        const bool selected = focused && *focused == loop.id;
        SimpleListRow row{loop.id, SimpleListRow::Kind::item, {}, selected, selected && chosen,
                          std::make_shared<const SimpleRowSource>(SimpleRowSource{loop, shownName, muted})};
        // The default is true because the fold, divider and reading rows are complete as built. An
        // item row left at true would make make() return early and show no content.
        row.made = false;
        rows.push_back(std::move(row));
    };
    for (const Loop& loop : split.now)
        add(loop, false);
    // The fold's own row is there whenever something can wait; its items follow it only while it
    // is open. Its id stays the same when the count changes, so it is followed as one row.
    if (!split.canWait.empty()) {
        const qint64 count = qint64(split.canWait.size());
        rows.push_back({QStringLiteral("fold"), SimpleListRow::Kind::fold,
                        {{QStringLiteral("title"), list::foldTitle(count)},
                         {QStringLiteral("label"), list::foldLabel(count, open)},
                         {QStringLiteral("open"), open}}});
        if (open)
            for (const Loop& loop : split.canWait)
                add(loop, false);
    }
    // The line separates two groups, so watched rows standing alone get none.
    if (!watched.empty() && anyItem)
        rows.push_back({QStringLiteral("divider"), SimpleListRow::Kind::divider, {}});
    for (const Loop& loop : watched)
        add(loop, true);
    // Needs a connected account and a first reading still under way. Watched rows do not prevent
    // it and would stand above it.
    if (!anyItem && !sourcesState(model).googleAccounts().empty() && sourcesState(model).readingFirstInbox())
        rows.push_back({QStringLiteral("reading"), SimpleListRow::Kind::reading,
                        {{QStringLiteral("label"), QStringLiteral("Reading your inbox")}}});
    return rows;
}

// Fills in a row's content once. It is const because data() calls it, which is why `row` and
// `made` are mutable. Rows without a source are just marked as made.
void SimpleListRows::make(const SimpleListRow& row) const {
    if (row.made)
        return;
    row.made = true;
    if (row.source)
        row.row = list::simpleRowMap(list::simpleRowContent(model_, row.source->loop, row.source->name, row.selected,
                                                            row.chosen, row.source->muted));
}

// Rows compare as equal only when both are made, so those already read must have their fresh
// versions made before follow() compares them. If 12 of 300 item rows were read, at most 12 are
// made here and the rest stay cheap. An unchanged row then compares equal and need not be redrawn.
void SimpleListRows::followRows(std::vector<SimpleListRow> fresh) {
    QSet<QString> read;
    for (const SimpleListRow& r : rows_)
        if (r.made && r.kind == SimpleListRow::Kind::item)
            read.insert(r.id);
    if (!read.isEmpty())
        for (const SimpleListRow& r : fresh)
            if (read.contains(r.id))
                make(r);
    follow(std::move(fresh));
}

// A row still unmade after followRows had not been read under its id, so no view holds content of
// it that could be out of date.
void SimpleListRows::rowChanged(int row) {
    if (rows_[std::size_t(row)].made)
        FollowingRows::rowChanged(row);
}

QVariant SimpleListRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SimpleListRow& r = rows()[std::size_t(index.row())];
    // Runs for every role, even the id, so `made` also records that a view has read the row;
    // followRows and rowChanged rely on that.
    make(r);
    switch (role) {
    case IdRole:
        return r.id;
    case KindRole:
        switch (r.kind) {
        case SimpleListRow::Kind::item:
            return QStringLiteral("item");
        case SimpleListRow::Kind::fold:
            return QStringLiteral("fold");
        case SimpleListRow::Kind::divider:
            return QStringLiteral("divider");
        case SimpleListRow::Kind::reading:
            return QStringLiteral("reading");
        }
        return {};
    case RowRole:
        return r.row;
    case SelectedRole:
        return r.selected;
    case ChosenRole:
        return r.chosen;
    default:
        return {};
    }
}

QHash<int, QByteArray> SimpleListRows::roleNames() const {
    // QML delegates bind to these names as text, so a rename here has to be made there as well.
    return {{IdRole, "rowId"}, {KindRole, "kind"}, {RowRole, "row"}, {SelectedRole, "selected"}, {ChosenRole, "chosen"}};
}

void SimpleListRows::setFocusFlags(const std::optional<QString>& focused, bool chosen) {
    static const QList<int> kFlagRoles{SelectedRole, ChosenRole};
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        SimpleListRow& r = rows_[i];
        if (r.kind != SimpleListRow::Kind::item)
            continue;
        // Flags are written on unmade rows too, so content made later starts from the current
        // focus. Moving the focus from one row to the next tells just those two: one loses its
        // flags, the other gains them.
        const bool selected = focused && *focused == r.id;
        const bool rowChosen = selected && chosen;
        if (r.selected == selected && r.chosen == rowChosen)
            continue;
        r.selected = selected;
        r.chosen = rowChosen;
        const QModelIndex at = index(int(i));
        emit dataChanged(at, at, kFlagRoles);
    }
}

SimpleListModel::SimpleListModel(AppModel& model, std::function<void()> openSettings, QObject* parent)
    : QObject(parent), model_(model), openSettings_(std::move(openSettings)), rows_(new SimpleListRows(model, this)) {
    CoreState& core = coreState(model_);
    ListState& list = listState(model_);
    SourcesState& sources = sourcesState(model_);
    // Several changes in the same turn end in one refresh instead of one each.
    const auto again = [this] { refreshSoon_.ask(); };
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    // A move of the focus changes only the rows' selected and chosen flags.
    connect(&core, &CoreState::focusedLoopIDChanged, this, &SimpleListModel::refreshFocus);
    // Connected after refreshFocus on purpose of order: Qt runs slots in the order they were
    // connected, so the row flags are already right when QML reads focusedRow again.
    connect(&core, &CoreState::focusedLoopIDChanged, this, &SimpleListModel::focusChanged);
    connect(&core, &CoreState::meetingsChanged, this, again);
    // The item being edited is not left for tomorrow.
    connect(&core, &CoreState::editingLoopIDChanged, this, &SimpleListModel::refreshLeave);
    connect(&dayState(model_), &DayState::shutdownOverrideChanged, this, &SimpleListModel::refreshLeave);
    connect(&dayState(model_), &DayState::shutdownOverrideDayChanged, this, &SimpleListModel::refreshLeave);
    connect(&core.keptNeedsYou, &KeptBase::generationChanged, this, again);
    connect(&list, &ListState::shownLoopIDChanged, this, &SimpleListModel::refreshFocus);
    connect(&list, &ListState::canWaitOpenChanged, this, again);
    connect(&list, &ListState::paletteOpenChanged, this, again);
    connect(&sources, &SourcesState::googleAccountsChanged, this, again);
    connect(&sources, &SourcesState::readingFirstInboxChanged, this, again);
    // The clock moves only the meeting above the list and the free stretch.
    connect(&core, &CoreState::shownNowChanged, this, &SimpleListModel::refreshClock);
    // Called directly instead of through refreshSoon_, so the rows are there when the constructor
    // returns.
    refresh();
}

// The property is CONSTANT, so QML does not expect these to change; a text that depends on state
// needs a property with a signal.
QVariantMap SimpleListModel::texts() {
    return {{QStringLiteral("title"), QStringLiteral("Today")},
            {QStringLiteral("leave"), QStringLiteral("Leave for tomorrow")},
            {QStringLiteral("leaveHelp"),
             QStringLiteral("Everything left (but coding agents) comes back with tomorrow's plan, with Undo")},
            {QStringLiteral("join"), QStringLiteral("Join")},
            {QStringLiteral("joinHelp"), QStringLiteral("Open the meeting's video call")},
            {QStringLiteral("itemHelp"), QStringLiteral("Open it")},
            {QStringLiteral("stretchHelp"), QStringLiteral("Open the first of them")},
            {QStringLiteral("search"), QStringLiteral("Search")},
            {QStringLiteral("add"), QStringLiteral("Add something you owe")},
            {QStringLiteral("settings"), QStringLiteral("Settings")}};
}

QString SimpleListModel::focusedId() const {
    return coreState(model_).focusedLoopID().value_or(QString());
}

// Gives a row index, not an item index: with two items shown now and the fold open, the first item
// that can wait is at row 3, as the fold takes row 2. A focused item inside the closed fold gives
// -1, just as no focus does.
int SimpleListModel::focusedRow() const {
    const std::optional<QString>& focused = coreState(model_).focusedLoopID();
    if (!focused)
        return -1;
    const std::vector<SimpleListRow>& rows = rows_->rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == SimpleListRow::Kind::item && rows[i].id == *focused)
            return int(i);
    return -1;
}

QVariantMap SimpleListModel::scrollMotion() const {
    const Motion motion = pressAnimation(Appearance::shared().reduceMotion());
    return {{QStringLiteral("duration"), motion.milliseconds}, {QStringLiteral("easing"), int(motion.easing)}};
}

std::shared_ptr<const SimpleListRead> SimpleListModel::read() {
    return read_.valueOrCompute([this] { return std::make_shared<const SimpleListRead>(readSimpleList(model_)); });
}

void SimpleListModel::refresh() {
    // `split` below refers into this read, so the pointer is held to the end of the function even
    // if a change drops the kept copy.
    const std::shared_ptr<const SimpleListRead> read = this->read();
    const list::SimpleListSplit& split = read->split;
    rows_->followRows(simpleListRows(model_, split, read->watched));
    paletteOpen_ = listState(model_).paletteOpen();
    // Set without its own signal, since changed() follows below; the refreshLeave() reached
    // through refreshClock() then finds nothing new to tell.
    leaveShown_ = leaveWanted();
    snoozedLine_.clear();
    // The snoozed line stands in for an empty list. Watched rows do not count, so it can appear
    // together with them.
    if (split.now.empty() && split.canWait.empty()) {
        const std::vector<Loop> snoozed = list::snoozedLoops(model_);
        if (!snoozed.empty()) snoozedLine_ = list::snoozedSummary(snoozed, coreState(model_).exactNow, true);
    }
    // Opening or closing the fold moves the rows: the focused one is brought
    // back into view once they follow.
    const bool open = listState(model_).canWaitOpen();
    const bool foldMoved = open != foldOpen_;
    foldOpen_ = open;
    emit changed();
    if (foldMoved)
        emit focusChanged();
    // Changes to meetings and prefs also arrive through refresh(), so the meeting and the stretch
    // are worked out again here, not just when the clock moves.
    refreshClock();
}

bool SimpleListModel::leaveWanted() const {
    // An override for today beats the clock both ways: true counts as wound down before the
    // shutdown time, false holds the button back after it. The listing check must pass in either
    // case.
    const std::optional<bool> override = list::shutdownOverrideForToday(model_);
    const bool woundDown = override ? *override : coreState(model_).exactNow >= list::shutdownToday(model_);
    return woundDown && sending::editingLoopIsListed(model_);
}

void SimpleListModel::refreshLeave() {
    const bool shown = leaveWanted();
    // The clock brings this here again and again, and changed() makes QML read several properties
    // anew, so it is sent only when the answer flips.
    if (shown == leaveShown_)
        return;
    leaveShown_ = shown;
    emit changed();
}

void SimpleListModel::refreshFocus() {
    const std::optional<QString>& focused = coreState(model_).focusedLoopID();
    const std::optional<QString>& shown = listState(model_).shownLoopID();
    // The same rule for chosen as in simpleListRows; the two must stay in step, or a full refresh
    // would alter flags that no focus move had changed.
    rows_->setFocusFlags(focused, focused && (!shown || *shown != *focused));
}

void SimpleListModel::refreshClock() {
    // Wind-down comes with the clock.
    refreshLeave();
    QVariantMap meeting;
    meetingJoin_.clear();
    if (const std::optional<Meeting> m = simpleNextMeeting(model_)) {
        meeting.insert(QStringLiteral("title"), m->title);
        if (const std::optional<list::MeetingItemLine> line = list::meetingItemLine(model_, *m)) {
            meeting.insert(QStringLiteral("itemText"), line->text);
            meeting.insert(QStringLiteral("itemTone"), line->tone);
            meeting.insert(QStringLiteral("itemId"), line->id);
        }
        // Only a web link with a host gets the button.
        if (m->joinURL)
            if (const std::optional<Url> link = webLink(m->joinURL->text))
                meetingJoin_ = link->text;
        // Set for each meeting, with a link or without, so an empty map means there is no meeting
        // at all.
        meeting.insert(QStringLiteral("join"), !meetingJoin_.isEmpty());
    }
    QVariantMap stretch;
    stretchFirst_.clear();
    if (const std::optional<day::PlannedStretch> s = day::nextPlannedStretch(model_)) {
        stretch.insert(QStringLiteral("title"), list::freeStretchTitle(model_, s->start, s->end));
        stretch.insert(QStringLiteral("clearLine"), clearHereLine(s->cards));
        // A stretch without cards keeps its title but leaves stretchFirst_ empty, and
        // openStretch() then does nothing.
        if (!s->cards.empty())
            stretchFirst_ = s->cards.front().id;
    }
    // Only the maps are compared. A meeting link that changes to another valid one leaves `join`
    // true and sends no signal, yet join() uses the new link, because meetingJoin_ was already
    // updated above.
    if (meeting == meeting_ && stretch == stretch_)
        return;
    meeting_ = std::move(meeting);
    stretch_ = std::move(stretch);
    emit clockChanged();
}

// This and the calls below leave rows_ alone: they act on the model, and the list follows through
// the signals connected in the constructor.
void SimpleListModel::focus(const QString& id) { list::focusLoop(model_, id); }

void SimpleListModel::toggleFold() { list::toggleCanWait(model_); }

void SimpleListModel::leaveForTomorrow() { sending::leaveForTomorrow(model_); }

void SimpleListModel::join() {
    const std::optional<Meeting> next = simpleNextMeeting(model_);
    // The stored link must parse, a meeting must still be next at the moment of the press, and
    // mayJoinCall must agree about that meeting; otherwise the press does nothing.
    if (const std::optional<Url> link = webLink(meetingJoin_); link && next && mayJoinCall(model_, *next))
        openLink(*link);
}

void SimpleListModel::openStretch() {
    if (!stretchFirst_.isEmpty())
        list::focusLoop(model_, stretchFirst_);
}

void SimpleListModel::addSomething() {
    // The panel is reached through static calls, so it is given this model before it is shown.
    capture::QuickAddPanel::setModel(&model_);
    capture::QuickAddPanel::show();
}

void SimpleListModel::toggleSearch() { shell::togglePalette(model_); }

void SimpleListModel::openSettings() {
    // Calling an empty std::function throws, so a model built without a callback ignores the
    // button.
    if (openSettings_)
        openSettings_();
}

} // namespace brx::windows
