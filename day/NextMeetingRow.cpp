/*
 * Turns the next meeting into the texts, item lines and layout that its row shows, and runs the
 * reads that go with it. NextMeetingRowView keeps a computed state, rebuilds it when the clock or
 * the loops change and signals only a real difference; the day card's form is laid over that state
 * without altering it. MeetingRowWork follows the view's meetingChanged signal and ties the
 * running reads to a cancel token. The prep controls and the reads come from replaceable functions
 * held in statics.
 */
#include "day/NextMeetingRow.h"

#include "data/Focus.h"
#include "day/DoneForTodayView.h"
#include "day/GamePlan.h"
#include "day/MeetingItems.h"
#include "foundation/Clock.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "google/EventMeetings.h"
#include "meetings/MeetingReads.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MeetingCall.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/records/Meeting.h"
#include "platform/LinkOpener.h"
#include "ui/Countdown.h"
#include "ui/Theme.h"

#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::day {

namespace {

// From this many seconds away the row shows the start time alone.
constexpr int kSublineFrom = 3600;
constexpr std::size_t kItemLinesShown = 2;

} // namespace

QString startSubline(int s) {
    if (s >= kSublineFrom)
        return {};
    // Minutes are cut, not rounded: 119 gives "in 1 min", 3599 "in 59 min". Under 60 the division
    // would give 0, hence the fixed 1.
    if (s >= 1)
        return QStringLiteral("in %1 min").arg(s < 60 ? 1 : s / 60);
    if (s >= -59)
        return QStringLiteral("now");
    return QStringLiteral("on now");
}

std::vector<MeetingItemLine> meetingItemLines(std::vector<Loop> items) {
    // The partition must be stable to keep each group's order: a debt A, then reminders B and C
    // become B, C, A, and the lines show B and C.
    std::stable_partition(items.begin(), items.end(),
                          [](const Loop& l) { return l.kind == LoopKind::reminder; });
    std::vector<MeetingItemLine> lines;
    for (const Loop& l : items) {
        if (lines.size() == kItemLinesShown)
            break;
        lines.push_back({l.id, upperFirst(list::glassWaitLine(l)),
                         l.kind == LoopKind::reminder || l.kind == LoopKind::followUp});
    }
    return lines;
}

std::optional<Url> nextMeetingJoinLink(const Meeting& meeting) {
    if (!meeting.joinURL)
        return std::nullopt;
    return webLink(meeting.joinURL->text);
}

// One instance serves the whole program. A view calls `make` in its constructor, so setting it
// later gives existing rows no controls.
MeetingRowPrep& meetingRowPrep() {
    static MeetingRowPrep prep;
    return prep;
}

bool showsMeetingPrep(const AppModel& model, const Meeting& meeting) {
    return meetingRowPrep().shows && meetingRowPrep().shows(model, meeting);
}

NextMeetingRowState nextMeetingRow(const AppModel& model, const Meeting& meeting) {
    NextMeetingRowState s;
    (void)coreState(model).shownNow(); // a read of now
    s.startText = dayCloseClockText(meeting.start);
    // Rounding up keeps "in 1 min" until the start itself: 0.4 seconds before it still counts as
    // 1, and "now" begins at 0.
    s.subline = startSubline(ceilSeconds(meeting.start, coreState(model).exactNow));
    s.title = meeting.title;
    s.lines = meetingItemLines(shell::openLoopsForMeeting(model, meeting));
    s.join = nextMeetingJoinLink(meeting).has_value();
    s.prep = showsMeetingPrep(model, meeting);
    s.spoken = QStringLiteral("Next: ") + meeting.title + QStringLiteral(" at ") + shortTimeText(meeting.start);
    return s;
}

// The meeting is taken by value because the task can outlive the caller's; the model is a
// reference and must outlive the task. The token is looked at once, between the two reads.
QCoro::Task<> meetingRowReads(AppModel& model, Meeting meeting, CancelToken cancel) {
    meetings::readMeetingNotes(model, QStringLiteral("meeting:") + meeting.id, meeting);
    if (cancel.isCancelled())
        co_return;
    co_await meetings::lastEmail(model, std::move(meeting));
}

} // namespace brx::day

namespace brx {

void day::readMeetingAgain(AppModel& model, const Meeting& before, const Meeting& after, CancelToken& reads) {
    if (after.title == before.title && after.attendees == before.attendees)
        return;
    reads.cancel();
    // The new reads need a fresh token; with the old one they would find themselves cancelled at
    // once.
    reads = CancelToken();
    handOff(MeetingRowWork::reads()(model, after, reads), "a changed meeting's reads");
}

NextMeetingRowView::NextMeetingRowView(AppModel& model, Meeting meeting, QObject* parent)
    : QObject(parent), model_(model), meeting_(std::move(meeting)) {
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::shownNowChanged, this, &NextMeetingRowView::refresh);
    connect(&core, &CoreState::loopsChanged, this, &NextMeetingRowView::refresh);
    if (day::meetingRowPrep().make)
        prepControls_ = day::meetingRowPrep().make(model_, meeting_, this);
    refresh();
}

void NextMeetingRowView::setMeeting(Meeting meeting) {
    // Compared before meeting_ is overwritten, since afterwards both ids would be the same.
    const bool other = meeting.id != meeting_.id;
    meeting_ = std::move(meeting);
    // Existing controls mean that `make` was set at construction, so it is called here without a
    // test and has to stay set.
    if (other && prepControls_) {
        delete prepControls_;
        prepControls_ = day::meetingRowPrep().make(model_, meeting_, this);
    }
    // The state is brought up to date before meetingChanged goes out, so its listeners find the
    // new meeting and its texts together.
    refresh();
    if (other)
        emit meetingChanged();
}

QVariantList NextMeetingRowView::lines() const {
    const auto line = [](const QString& id, const QString& text, const char* tone, const QString& help) {
        return QVariantMap{{QStringLiteral("id"), id},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("tone"), QString::fromLatin1(tone)},
                           {QStringLiteral("help"), help}};
    };
    // The day card's single line replaces the item lines altogether; without an item its id is
    // empty.
    if (card_)
        return {line(card_->itemId.value_or(QString()), card_->timeLine, "soft",
                     card_->itemId ? card_->itemHelp : QString())};
    QVariantList out;
    for (const day::MeetingItemLine& l : state_.lines)
        out.push_back(line(l.id, l.text, l.sea ? "sea" : "coral", itemHelp()));
    return out;
}

namespace {

// What differs between the two forms of the row.
struct RowForm {
    // layout() fills this struct by position, so adding or moving a field means changing both of
    // its initialisers.
    double side, top, bottom, timeWidth, middleSpacing;
    GlassType timeType, titleType, lineType;
    int titleLines;
    bool surface;
    const char* timeAlign;
    const char* startTone;
    bool linesWrap;
};

} // namespace

QVariantMap NextMeetingRowView::layout() const {
    // The day card's form: inset as the card's rows, its start at least 34
    // wide, one line each.
    using enum GlassType;
    const RowForm f = card_ ? RowForm{card_->inset, 10, card_->bottom, 34, 1, body, callout, caption, 1, false, "left",
                                      "soft", false}
                            : RowForm{11, 9, 9, 50, 2, row, fill, row, 2, true, "right", "sea", true};
    return {{QStringLiteral("spacing"), 10},           {QStringLiteral("leftPadding"), f.side},
            {QStringLiteral("rightPadding"), f.side},  {QStringLiteral("topPadding"), f.top},
            {QStringLiteral("bottomPadding"), f.bottom}, {QStringLiteral("timeWidth"), f.timeWidth},
            {QStringLiteral("timeSpacing"), 1},        {QStringLiteral("middleSpacing"), f.middleSpacing},
            {QStringLiteral("timeType"), int(f.timeType)},
            {QStringLiteral("sublineType"), int(GlassType::label)},
            {QStringLiteral("titleType"), int(f.titleType)}, {QStringLiteral("lineType"), int(f.lineType)},
            {QStringLiteral("titleLines"), f.titleLines}, {QStringLiteral("surface"), f.surface},
            {QStringLiteral("timeAlign"), QString::fromLatin1(f.timeAlign)},
            {QStringLiteral("startTone"), QString::fromLatin1(f.startTone)},
            {QStringLiteral("linesWrap"), f.linesWrap}, {QStringLiteral("glassRadius"), 14},
            {QStringLiteral("radius"), 11},            {QStringLiteral("fillOpacity"), 0.09},
            {QStringLiteral("tipDelay"), 100}};
}

void NextMeetingRowView::setDayCardRow(std::optional<day::DayCardRow> row) {
    if (row == card_)
        return;
    card_ = std::move(row);
    emit changed();
}

void NextMeetingRowView::openJoin() {
    // `join` reflects the link alone; whether the call may be joined is asked here, at the moment
    // of the click.
    if (const std::optional<Url> link = day::nextMeetingJoinLink(meeting_); link && mayJoinCall(model_, meeting_))
        openOutsideLink(*link);
}

void NextMeetingRowView::focusItem(const QString& id) { list::focusLoop(model_, id); }

void NextMeetingRowView::refresh() {
    day::NextMeetingRowState next = day::nextMeetingRow(model_, meeting_);
    // Clock and loop signals often leave the texts as they were; this test spares QML a new
    // reading of its properties.
    if (next == state_)
        return;
    state_ = std::move(next);
    emit changed();
}

MeetingRowWork::Reads& MeetingRowWork::reads() {
    static Reads reads = day::meetingRowReads;
    return reads;
}

MeetingRowWork::MeetingRowWork(QObject* parent) : QObject(parent) {}

// Cancelling does not stop the task on the spot: it runs on to its next look at the token.
MeetingRowWork::~MeetingRowWork() { cancel_.cancel(); }

void MeetingRowWork::setRow(NextMeetingRowView* row) {
    if (row == row_)
        return;
    // Without this the former row's meetingChanged would go on restarting the reads of the new
    // one.
    if (row_)
        disconnect(row_, nullptr, this, nullptr);
    row_ = row;
    if (row_)
        connect(row_, &NextMeetingRowView::meetingChanged, this, &MeetingRowWork::restart);
    emit rowChanged();
    restart();
}

// Until QML has set the properties restart() does nothing, so this call starts the first reads.
void MeetingRowWork::componentComplete() {
    complete_ = true;
    restart();
}

void MeetingRowWork::restart() {
    if (!complete_)
        return;
    const std::optional<QString> id = row_ ? std::optional(row_->meetingId()) : std::nullopt;
    // The same id leaves the reads running, even when another row object now shows that meeting.
    // With no row the id is empty, so running reads are cancelled below and none start.
    if (id == running_)
        return;
    // The old token has to be cancelled before it is replaced, as this object keeps no other hold
    // on the earlier reads.
    cancel_.cancel();
    cancel_ = CancelToken();
    running_ = id;
    if (row_)
        handOff(reads()(row_->model(), row_->meeting(), cancel_), "the next meeting's reads");
}

} // namespace brx
