/*
 * Works out what the day card shows as a plain value and keeps a view for QML in step with it.
 * dayCardState picks one layout from the clock, the wind-down choice and the pinned meeting, then
 * fills in the words and flags that go with it. The view's refresh runs it under change tracking
 * and emits changed only when the result differs from the last one. The pinned meeting's row is
 * carried over between runs in kept_, so whatever makes that row stale has to reset it before the
 * next refresh.
 */
#include "day/GlassDayCard.h"

#include "data/Focus.h"
#include "day/DaySection.h"
#include "day/FreeRows.h"
#include "day/GamePlan.h"
#include "day/NextMeetingRow.h"
#include "day/WindDown.h"
#include "foundation/Observation.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/DayTimeline.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/Today.h"
#include "platform/UserDefaults.h"
#include "triage/QuietDay.h"
#include "ui/Theme.h"

#include <QLoggingCategory>
#include <algorithm>
#include <limits>
#include <optional>

Q_LOGGING_CATEGORY(lcDayCard, "brenvix.day")

namespace brx::day {

namespace {

// From this many seconds before the start the Join pill is full.
constexpr double kJoinFullWithin = 120;
// The wind-down time counts as near from two hours before it.
constexpr double kWindDownNearWithin = 7200;
// The day bar's fill is never narrower than its own height: a dot.
constexpr double kBarDot = 4;

} // namespace

bool showsDayAtStart(const UserDefaults* defaults) {
    return defaults && defaults->boolValue(QString::fromLatin1(kShowDayKey)).value_or(false);
}

bool windDownIsNear(const AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    const Timestamp windDown = list::shutdownToday(model);
    // Today's override is read first, on or off, and the clock decides only without one. With
    // wind-down at 17:30 the day's end is near from 15:30 on. Wind-down ended by hand at 18:00
    // still counts as near, because the difference is then negative.
    const std::optional<bool> override = list::shutdownOverrideForToday(model);
    if (override.value_or(now >= windDown))
        return true;
    return windDown - now <= kWindDownNearWithin;
}

// The row and its help time are filled together, so both come from the same meeting.
void keepPinnedRow(const AppModel& model, const Meeting& pinned, DayCardKept& kept) {
    kept.row = nextMeetingRow(model, pinned);
    kept.startHelp = shortTimeText(pinned.start);
}

// Starts with nothing kept, so each call works out the row and the span again.
DayCardState dayCardState(const AppModel& model, const std::optional<Meeting>& pinned, bool inPane, bool showsDay) {
    DayCardKept kept;
    return dayCardState(model, pinned, inPane, showsDay, kept);
}

DayCardState dayCardState(const AppModel& model, const std::optional<Meeting>& pinned, bool inPane, bool showsDay,
                          DayCardKept& kept) {
    DayCardState s;
    (void)coreState(model).shownNow(); // a read of now, so that the card follows the clock
    // One value of now serves the layout, the progress and the time left, so they cannot disagree
    // within one state.
    const Timestamp now = coreState(model).exactNow;
    const Timestamp morning = morningTimeToday(model);
    const Timestamp windDown = list::shutdownToday(model);
    const std::optional<bool> windDownOverride = list::shutdownOverrideForToday(model);
    // The wind-down time itself is outside the working day: with a day from 9:00 to 17:30, at
    // exactly 17:30 this is false and, without an override, windDownOn is true.
    s.inWorkingDay = morning <= now && now < windDown;
    s.windDownOn = windDownOverride.value_or(now >= windDown);
    s.rowInset = inPane ? 10 : 12;
    // Wind-down is tested first, so starting it by hand at 15:00 wins although the working day
    // still runs. When it was ended by hand after its time, neither of the first two cases holds
    // and only a pinned meeting keeps the card up. The hidden return leaves the later fields at
    // their defaults, so a hidden state does not change with each minute.
    if (s.windDownOn)
        s.layout = DayCardLayout::windDown;
    else if (s.inWorkingDay)
        s.layout = DayCardLayout::workingDay;
    else if (pinned)
        s.layout = DayCardLayout::meetingOnly;
    else
        return s; // hidden

    // A span of zero or less would spoil the division, so progress then stays 0. From 9:00 to
    // 17:00, at 11:00, it is 2 h of 8 h, or 0.25; the clamp covers times outside the day.
    if (windDown > morning)
        s.progress = std::clamp((now - morning) / (windDown - morning), 0.0, 1.0);
    // Tests the hours rather than the layout, so the time left is also set when wind-down was
    // started early.
    if (s.inWorkingDay)
        s.timeLeft = lengthText(windDown - now) + QStringLiteral(" left");
    s.dayLine = triage::quietDayLine(model, morning, windDown).value_or(QString());

    const bool working = s.layout == DayCardLayout::workingDay;
    if (pinned) {
        // A kept row is used as it is, without a check that it belongs to `pinned`; the caller
        // must reset it when the meeting changes.
        if (!kept.row)
            keepPinnedRow(model, *pinned, kept);
        const NextMeetingRowState& row = *kept.row;
        DayCardMeeting m;
        m.startText = row.startText;
        m.startHelp = kept.startHelp;
        m.title = row.title;
        // The time line and joinSoft depend on the clock, so they are worked out on each run
        // instead of being taken from the kept row.
        m.timeLine = list::glassMeetingLine(pinned->start, now, std::nullopt);
        if (!row.lines.empty()) {
            m.itemId = row.lines.front().id;
            m.itemHelp = row.lines.front().text + QStringLiteral(". Open it in the list");
        }
        m.join = row.join;
        // Soft at 121 seconds before the start, full at 120, and still full once the meeting has
        // begun, when the difference is negative.
        m.joinSoft = pinned->start - now > kJoinFullWithin;
        m.prep = row.prep;
        m.spoken = row.spoken;
        s.meeting = std::move(m);
        s.meetingBottom = working ? 3 : 10;
    }

    s.header = working;
    s.headerTop = pinned ? 0 : 5;
    s.restOfDay = s.layout == DayCardLayout::windDown || (working && showsDay);
    s.restRule = working && showsDay;
    s.wontFit = working && windDownIsNear(model);
    // The span is put into words again only when one of its ends moved; an empty span marks the
    // first run.
    if (kept.span.isEmpty() || kept.spanMorning != morning || kept.spanWindDown != windDown) {
        kept.spanMorning = morning;
        kept.spanWindDown = windDown;
        kept.span = shortTimeText(morning) + QStringLiteral(" to ") + shortTimeText(windDown);
    }
    s.foldHelp = s.dayLine + QStringLiteral(". ") + kept.span + QStringLiteral(". ") +
                 (showsDay ? QStringLiteral("Fold away the rest of your day") : QStringLiteral("The rest of your day"));
    s.foldHint = showsDay ? QStringLiteral("Hides the rest of your day") : QStringLiteral("Shows the rest of your day");
    s.windDownHelp = s.windDownOn ? QStringLiteral("Wind-down is on: end it and go back to your working day")
                                  : QStringLiteral("Start wind-down: wrap up the day");
    return s;
}

double dayCardFill(double trackWidth, double progress) {
    const double fill = trackWidth * progress;
    return fill <= kBarDot ? kBarDot : fill;
}

// A day line exactly as wide as the space still fits. An empty one gives way to the time left,
// which is itself empty outside the working day.
QString dayCardFoldText(const DayCardState& state, double dayLineWidth, double available) {
    if (!state.dayLine.isEmpty() && dayLineWidth <= available)
        return state.dayLine;
    return state.timeLeft;
}

} // namespace brx::day

namespace brx {

namespace {

// Later than every real time, so a row with this bound is not dropped by the clock moving on.
constexpr Timestamp kNoEnd{std::numeric_limits<double>::infinity()};

} // namespace

GlassDayCardView::GlassDayCardView(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), daySection_(new DaySectionView(model, true, true, this)),
      showsDay_(day::showsDayAtStart(envOf(model).defaults)) {
    // The row is built under a tracker whose handler does nothing, so this signal is what tells
    // the view that the cards behind the row changed.
    connect(&coreState(model), &CoreState::loopsChanged, this, [this] {
        kept_.row.reset();
        refreshSoon_.ask();
    });
    (void)refresh();
}

GlassDayCardView::~GlassDayCardView() = default;

// Compares the whole meeting, so a new title or time under the same id still drops the kept row.
void GlassDayCardView::setPinned(const std::optional<Meeting>& meeting) {
    if (meeting == pinned_)
        return;
    pinned_ = meeting;
    kept_.row.reset();
    // Unpinning leaves the row object in place with its last meeting; a hidden card still draws
    // its last shown state.
    if (meeting) {
        if (meeting->joinURL && !day::nextMeetingJoinLink(*meeting) && refusedLinkOf_ != meeting->id) {
            refusedLinkOf_ = meeting->id;
            qCInfo(lcDayCard) << "Brenvix: the meeting's call link is not a web link; no Join button for it";
        }
        // The row keeps its work going while the id stays the same.
        if (meetingRow_) {
            meetingRow_->setMeeting(*meeting);
        } else {
            meetingRow_ = new NextMeetingRowView(model_, *meeting, this);
            emit meetingRowChanged();
        }
    }
    daySection_->setPinnedId(meeting ? meeting->id : QString());
    (void)refresh();
}

void GlassDayCardView::setInPane(bool inPane) {
    if (inPane == inPane_)
        return;
    inPane_ = inPane;
    if (!refresh())
        emit changed();
}

void GlassDayCardView::setColumnHeight(double height) { daySection_->setColumnHeight(height); }

QString GlassDayCardView::layoutName() const {
    // Reads state_ rather than drawn(), so this says "hidden" while the other getters still give
    // the rows of the last shown state.
    switch (state_.layout) {
    case day::DayCardLayout::hidden: return QStringLiteral("hidden");
    case day::DayCardLayout::windDown: return QStringLiteral("windDown");
    case day::DayCardLayout::workingDay: return QStringLiteral("workingDay");
    case day::DayCardLayout::meetingOnly: return QStringLiteral("meetingOnly");
    }
    return {};
}

QVariantMap GlassDayCardView::sizes() {
    // The pinned meeting's row has its own (NextMeetingRowView::layout).
    return {{QStringLiteral("radius"), 14},
            {QStringLiteral("spacing"), 10},
            {QStringLiteral("headerBottom"), 5},    {QStringLiteral("barHeight"), 4},
            {QStringLiteral("barMinWidth"), 40},    {QStringLiteral("foldSpacing"), 4},
            {QStringLiteral("foldType"), int(GlassType::caption)},
            {QStringLiteral("foldHeight"), 24},
            {QStringLiteral("chevronGlyph"), int(GlassGlyph::chevron)},    {QStringLiteral("chevron"), QStringLiteral("chevron.right")},
            {QStringLiteral("windDownSymbol"), QStringLiteral("sunset")},
            {QStringLiteral("windDownTop"), 8},     {QStringLiteral("windDownSide"), -4},
            {QStringLiteral("wontFitBottom"), 10},  {QStringLiteral("rule"), 1},
            {QStringLiteral("paneRuleInset"), 10}};
}

WontFitRowView* GlassDayCardView::wontFitRow() const { return daySection_->wontFit(); }

void GlassDayCardView::toggleDay() {
    showsDay_ = !showsDay_;
    // While the card is hidden its state does not depend on the fold, so refresh finds no change
    // and the signal for showsDay must come from here. The new fold state is not written back to
    // the user defaults.
    if (!refresh())
        emit changed();
}

void GlassDayCardView::toggleWindDown() {
    sending::toggleWindDown(model_);
    (void)refresh();
}

void GlassDayCardView::openJoin() {
    // The row object outlives the pin, so pinned_ is tested as well.
    if (meetingRow_ && pinned_)
        meetingRow_->openJoin();
}

void GlassDayCardView::openItem() {
    if (state_.meeting && state_.meeting->itemId)
        list::focusLoop(model_, *state_.meeting->itemId);
}

QString GlassDayCardView::foldText(double dayLineWidth, double available) const {
    return day::dayCardFoldText(drawn(), dayLineWidth, available);
}

double GlassDayCardView::fillWidth(double trackWidth) const { return day::dayCardFill(trackWidth, drawn().progress); }

QColor GlassDayCardView::trackColor(bool dark) const { return dark ? QColor(58, 55, 52) : QColor(231, 228, 222); }

bool GlassDayCardView::refresh() {
    const Timestamp now = coreState(model_).exactNow;
    // The row holds from rowMadeAt_ up to, but not including, rowUntil_. A clock set back also
    // ends it, since the bound was chosen among the put-off times ahead of the old now and an
    // earlier one may lie ahead again.
    if (kept_.row && (now >= rowUntil_ || now < rowMadeAt_))
        kept_.row.reset();
    if (pinned_ && !kept_.row) {
        // The row's own reads (the cards, and now for the put-off ones) are
        // followed by the cards' signal and the bound below, not by the
        // card's tracking, so that a new minute does not redo them.
        rowMadeAt_ = now;
        rowUntil_ = kNoEnd;
        auto untracked = withTracking(
            [&] {
                day::keepPinnedRow(model_, *pinned_, kept_);
                // Finds the first put-off time still ahead: at 13:00, with ends at 14:00 and
                // 16:00, the bound is 14:00. Ends already past are skipped, or the row would be
                // stale at once and be rebuilt on each refresh.
                for (const Loop& loop : coreState(model_).loops())
                    if (loop.snoozedUntil && *loop.snoozedUntil > now && *loop.snoozedUntil < rowUntil_)
                        rowUntil_ = *loop.snoozedUntil;
            },
            [] {});
    }
    day::DayCardState next;
    // With a meeting pinned, the row is already in kept_ here, so this tracked run does not build
    // it and does not follow its reads.
    tracking_ = withTracking([&] { next = day::dayCardState(model_, pinned_, inPane_, showsDay_, kept_); },
                             [this] { refreshSoon_.ask(); });
    // The pinned meeting's row draws it in the card's form.
    if (meetingRow_ && next.meeting) {
        const day::DayCardMeeting& m = *next.meeting;
        meetingRow_->setDayCardRow(day::DayCardRow{m.startHelp, m.timeLine, m.itemId, m.itemHelp, m.joinSoft,
                                                   next.rowInset, next.meetingBottom});
    }
    if (next == state_)
        return false;
    // The copy has to come before the move below, which empties `next`, and before the signal,
    // whose listeners may read drawn().
    if (next.layout != day::DayCardLayout::hidden)
        lastShown_ = next;
    state_ = std::move(next);
    emit changed();
    return true;
}

} // namespace brx
