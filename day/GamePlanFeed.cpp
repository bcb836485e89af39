/*
 * Turns a finished game plan into what the feed shows, and carries out the presses made on it.
 * Free functions build two plain values, the sections with their rows and the head above them,
 * from the model, the plan and the feed's own open or closed state. GamePlanFeedModel runs them in
 * refresh(), compares the result with what it holds, and updates the section list and emits
 * changed() only on a difference. Changes in the model merely ask for a later refresh, while a new
 * plan or a toggle refreshes at once.
 */
#include "day/GamePlanFeed.h"
#include "day/PlanHeadline.h"
#include "day/PlanNotes.h"
#include "day/StartedFixes.h"

#include "ai/DraftingBlocks.h"
#include "day/DayReview.h"
#include "day/DayReviewCard.h"
#include "foundation/Codec.h"
#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "google/EventMeetings.h"
#include "meetings/OpenMeeting.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MeetingCall.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/NeedsYou.h"
#include "model/records/PersonFirstName.h"
#include "platform/LinkOpener.h"
#include "sending/RestForTomorrow.h"

#include <QLocale>
#include <QSet>
#include <optional>
#include <vector>

namespace brx {

namespace {

// "Join" shows from this long before the start on.
constexpr double kJoinAhead = 900;
// A section that can wait shows this many items once it holds kLaterCap or more.
constexpr qsizetype kLaterShown = 5;
// The gap between the two numbers means the button does not appear for a single hidden item: six
// are all shown, seven show five and hide two.
constexpr qsizetype kLaterCap = 7;
// From this many names on, the waiting line names two and counts the rest.
constexpr qsizetype kWaitingNamesListed = 3;

// Names each tone without a default, so a compiler that warns about unhandled enum values points
// here when a tone is added.
day::FeedTitleRole feedTitleRole(GamePlan::Tone tone) {
    switch (tone) {
    case GamePlan::Tone::agents:
    case GamePlan::Tone::free: return day::FeedTitleRole::sea;
    case GamePlan::Tone::meeting:
    case GamePlan::Tone::due: return day::FeedTitleRole::coral;
    case GamePlan::Tone::life: return day::FeedTitleRole::purple;
    case GamePlan::Tone::waiting:
    case GamePlan::Tone::later: break;
    }
    return day::FeedTitleRole::secondary;
}

QString feedTitleRoleName(day::FeedTitleRole role) {
    switch (role) {
    case day::FeedTitleRole::sea: return QStringLiteral("sea");
    case day::FeedTitleRole::coral: return QStringLiteral("coral");
    case day::FeedTitleRole::purple: return QStringLiteral("purple");
    case day::FeedTitleRole::secondary: break;
    }
    return QStringLiteral("secondary");
}

// All keys are present for each section, and an unset optional becomes an empty string, so empty
// text means there is nothing to show. The fixed button words travel along in the same map.
QVariantMap feedSectionMap(const day::FeedSection& s, bool showsWaiting) {
    QVariantList rows;
    for (const day::PlanRowModel& row : s.rows)
        rows.push_back(row.toMap());
    return {
        {QStringLiteral("id"), s.id},
        {QStringLiteral("waiting"), s.waiting},
        {QStringLiteral("title"), s.title},
        {QStringLiteral("note"), s.note.value_or(QString())},
        {QStringLiteral("titleRole"), feedTitleRoleName(s.titleRole)},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("showMore"), s.showMore.value_or(QString())},
        {QStringLiteral("showMoreHelp"), QStringLiteral("Everything else that needs you, none of it urgent")},
        {QStringLiteral("leave"), s.leave.value_or(QString())},
        {QStringLiteral("leaveSymbol"), QStringLiteral("moon.zzz")},
        {QStringLiteral("leaveHelp"), s.leaveHelp.value_or(QString())},
        {QStringLiteral("hasMeeting"), s.meeting.has_value()},
        {QStringLiteral("meetingID"), s.meeting ? s.meeting->id : QString()},
        {QStringLiteral("join"), s.meeting && s.meeting->join},
        {QStringLiteral("joinTitle"), QStringLiteral("Join")},
        {QStringLiteral("joinSymbol"), QStringLiteral("video.fill")},
        {QStringLiteral("joinHelp"), QStringLiteral("Open the meeting's video call")},
        {QStringLiteral("openTitle"), QStringLiteral("Open meeting")},
        {QStringLiteral("openHelp"), s.meeting ? s.meeting->openHelp : QString()},
        {QStringLiteral("waitingText"), s.waitingText},
        {QStringLiteral("waitingHelp"), s.waitingHelp},
        {QStringLiteral("waitingOpen"), s.waiting && showsWaiting},
        {QStringLiteral("waitingSymbol"), QStringLiteral("hourglass")},
        {QStringLiteral("chevron"), showsWaiting ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down")},
    };
}

} // namespace

// A valid index has no negative row, so testing the upper end is enough. The one role hands out
// the whole section map.
QVariant day::FeedSectionList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()) || role != SectionRole)
        return {};
    return rows_[std::size_t(index.row())].section;
}

QHash<int, QByteArray> day::FeedSectionList::roleNames() const { return {{SectionRole, "entry"}}; }

// Lists names in order of first appearance. Cards are compared by the shortened name, so several
// cards with one person, or two counterparts that shorten to the same name, add it once.
QString day::waitingNames(const std::vector<Loop>& loops) {
    TextList names;
    QSet<QString> seen;
    for (const Loop& loop : loops) {
        const PersonFirstName person = personFirstName(loop.counterpart);
        const QString name = person.found ? person.name : firstName(loop.counterpart, QString());
        // An item with no name to give adds nothing to the line.
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        names.push_back(name);
    }
    if (qsizetype(names.size()) <= kWaitingNamesListed)
        return drafting::andList(names, QLocale());
    // Reached with four names or more, so the count is at least 2: five names give the first two
    // "and 3 more".
    return names[0] + QStringLiteral(", ") + names[1] + QStringLiteral(" and ") +
           QString::number(qsizetype(names.size()) - 2) + QStringLiteral(" more");
}

std::optional<Url> day::meetingJoinLink(const Meeting& meeting, Timestamp now) {
    // For a 10:00 start the link is given from 9:45 on, the exact 900 seconds included. No end is
    // checked, so a running meeting keeps it.
    if (!meeting.joinURL || meeting.start.seconds - now.seconds > kJoinAhead)
        return std::nullopt;
    return webLink(meeting.joinURL->text);
}

day::GamePlanFeedParts day::gamePlanFeedParts(AppModel& model, const GamePlan& plan, FeedState state) {
    GamePlanFeedParts parts;
    const bool over = list::dayHasWoundDown(model);
    // Set before the return for an empty plan, so the review can show even when no cards are left.
    parts.review = over && dayReview(model).has_value();
    if (plan.sections.empty())
        return parts;
    const QString firstID = plan.sections.front().id;
    const Timestamp now = coreState(model).exactNow;
    const bool canLeave = over && sending::editingLoopIsListed(model);
    for (const GamePlan::Section& section : plan.sections) {
        FeedSection s;
        s.id = section.id;
        // Only the leading section gets a color and a marked first row. If the waiting section
        // leads, no other section takes over that part.
        const bool first = section.id == firstID;
        if (section.tone == GamePlan::Tone::waiting) {
            s.waiting = true;
            s.waitingText = QStringLiteral("Waiting on ") + waitingNames(section.loops);
            s.waitingHelp = state.showsWaiting ? QStringLiteral("Hide who you're waiting on")
                                               : QStringLiteral("Show who you're waiting on");
            // Closed, the section carries its line of names but no rows. It skips everything
            // below, so it has no title, note or meeting.
            if (state.showsWaiting)
                for (const Loop& loop : section.loops)
                    s.rows.push_back(planRowModel(model, loop, true, false));
            parts.sections.push_back(std::move(s));
            continue;
        }
        s.title = section.title;
        s.note = section.note;
        s.titleRole = first ? feedTitleRole(section.tone) : FeedTitleRole::secondary;
        const bool later = section.tone == GamePlan::Tone::later;
        const qsizetype count = qsizetype(section.loops.size());
        // Nine cards give five rows and "Show 4 more that can wait". After showAllLater the full
        // list is built and the button text stays unset.
        const bool truncated = later && !state.showAllLater && count >= kLaterCap;
        const qsizetype shown = truncated ? kLaterShown : count;
        for (qsizetype i = 0; i < shown; ++i)
            s.rows.push_back(planRowModel(model, section.loops[size_t(i)], later, first && i == 0));
        if (truncated)
            s.showMore = QStringLiteral("Show ") + QString::number(count - kLaterShown) +
                         QStringLiteral(" more that can wait");
        // Offered only on the section that can wait, and only after the day has wound down.
        // leaveForTomorrow() later looks for this text to decide whether the press counts.
        if (later && canLeave) {
            const QString day = nextWorkDayWords(model);
            s.leave = QStringLiteral("Leave these for ") + day;
            s.leaveHelp = QStringLiteral("They come back with ") + day + QStringLiteral("'s plan, with Undo");
        }
        // The plan holds just the meeting's id, so the meeting is looked up in the model. If it is
        // gone by now, the section keeps its cards but has no meeting buttons.
        if (section.meetingID)
            for (const Meeting& meeting : coreState(model).meetings())
                if (meeting.id == *section.meetingID) {
                    // Join is kept as a yes or no, not as the link; join() works the link out
                    // again when pressed.
                    s.meeting = FeedMeeting{meeting.id, meetingJoinLink(meeting, now).has_value(),
                                            QStringLiteral("Everything for ") + meeting.title +
                                                QStringLiteral(": what to clear first, what to talk about, and "
                                                               "what was promised")};
                    break;
                }
        parts.sections.push_back(std::move(s));
    }
    return parts;
}

// The two purple shades are read from the row layout, so the feed and its rows cannot drift apart
// when one is changed.
QVariantMap day::gamePlanFeedLayout() {
    return {
        {QStringLiteral("spacing"), 18},
        {QStringLiteral("sectionSpacing"), 7},
        {QStringLiteral("headerPad"), 4},
        {QStringLiteral("headerSpacing"), 4},
        {QStringLiteral("titleSize"), 12.5},
        {QStringLiteral("radius"), 14},
        {QStringLiteral("borderOpacity"), 0.6},
        {QStringLiteral("borderWidth"), 0.5},
        {QStringLiteral("dividerInset"), 46},
        {QStringLiteral("dividerHeight"), 0.5},
        {QStringLiteral("toggleSpacing"), 6},
        {QStringLiteral("chevronSize"), 9},
        {QStringLiteral("headSpacing"), 6},
        {QStringLiteral("noteSymbolWidth"), 18},
        {QStringLiteral("headlineSize"), 15},
        {QStringLiteral("purpleLight"), planRowLayout().value(QStringLiteral("purpleLight"))},
        {QStringLiteral("purpleDark"), planRowLayout().value(QStringLiteral("purpleDark"))},
    };
}

day::FeedHeadParts day::feedHeadParts(AppModel& model, const GamePlan& plan) {
    FeedHeadParts head;
    head.headline = planHeadline(model, plan.headline);
    for (const PlanNote& note : planNotes(model))
        head.notes.push_back(QVariantMap{{QStringLiteral("text"), note.text}, {QStringLiteral("symbol"), note.symbol}});
    if (const std::optional<StartedFixes> fixes = startedFixes(model)) {
        head.startedFixes = startedFixesText(*fixes);
        // The text about started fixes can stand without a button: with no card still open,
        // neither the button nor its help is set.
        const std::size_t open = startedFixCardIDs(model).size();
        if (open == 1) {
            head.startedFixesButton = QStringLiteral("Open");
            head.startedFixesHelp = QStringLiteral("Opens the fix that is still open");
        } else if (open > 1) {
            head.startedFixesButton = QStringLiteral("Go through them");
            head.startedFixesHelp = QStringLiteral("Brings up the %1 open fixes one by one").arg(open);
        }
    }
    return head;
}

// Connects first, then asks for the headline and reads once directly, so the parts are filled when
// construction ends.
day::GamePlanFeedModel::GamePlanFeedModel(AppModel& model, GamePlan plan, QObject* parent)
    : QObject(parent), model_(model), plan_(std::move(plan)), review_(new DayReviewCardModel(model, this)),
      sections_(new FeedSectionList(this)) {
    // One reading per turn of the event loop, however many changes came in it.
    const auto again = [this] { refreshSoon_.ask(); };
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::meetingsChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    // Time alone changes the feed: the Join button appears 15 minutes before a start with no other
    // change in the model, so the minute tick has to ask for a reading too.
    connect(&core, &CoreState::nowMinuteChanged, this, again);
    connect(&core, &CoreState::focusedLoopIDChanged, this, again);
    connect(&core, &CoreState::editingLoopIDChanged, this, again);
    connect(&dayState(model_), &DayState::planHeadlinesChanged, this, again);
    connect(&dayState(model_), &DayState::planStartedAtChanged, this, again);
    connect(&listState(model_), &ListState::activityChanged, this, again);
    askPlanHeadline(model_, plan_.sections, plan_.headline);
    refresh();
}

void day::GamePlanFeedModel::setPlan(GamePlan plan) {
    // Compared before the move below overwrites the old plan. A new plan with the same headline
    // does not ask for a headline again, even if its sections differ.
    const bool newHeadline = plan.headline != plan_.headline;
    plan_ = std::move(plan);
    if (newHeadline)
        askPlanHeadline(model_, plan_.sections, plan_.headline);
    refresh();
}

void day::GamePlanFeedModel::refresh() {
    GamePlanFeedParts parts;
    FeedHeadParts head;
    // Both values are built inside the tracked call so that what they read from the model is
    // watched; a read moved outside would not be. The second function runs later, when the locals
    // are gone, so it captures nothing but `this`.
    tracking_ = withTracking(
        [&] {
            parts = gamePlanFeedParts(model_, plan_, state_);
            head = feedHeadParts(model_, plan_);
        },
        [this] { refreshSoon_.ask(); });
    // A minute tick that alters no text or row ends here, without touching the list or telling the
    // view.
    if (parts == parts_ && head == head_)
        return;
    head_ = std::move(head);
    parts_ = std::move(parts);
    std::vector<FeedSectionRow> rows;
    for (const FeedSection& s : parts_.sections)
        rows.push_back({s.id, feedSectionMap(s, state_.showsWaiting)});
    // The list is brought up to date before changed() goes out, so whoever reacts to the signal
    // finds the head and the sections in step.
    sections_->follow(std::move(rows));
    emit changed();
}

// Looked up afresh for each press, as the feed holds only ids between presses. Null means the
// meeting has left the model, and the callers then do nothing.
const Meeting* day::GamePlanFeedModel::meeting(const QString& id) const {
    for (const Meeting& m : coreState(model_).meetings())
        if (m.id == id)
            return &m;
    return nullptr;
}

// Goes one way, unlike toggleWaiting(); a second press returns before any new reading.
void day::GamePlanFeedModel::showAllLater() {
    if (state_.showAllLater)
        return;
    state_.showAllLater = true;
    refresh();
}

void day::GamePlanFeedModel::showStartedFixes() { showStartedFixCards(model_); }

void day::GamePlanFeedModel::toggleWaiting() {
    // Opening and closing changes the section's help text, so refresh() sees a difference and
    // rebuilds the maps. The chevron and `waitingOpen` exist only in those maps and would not
    // count as a change by themselves.
    state_.showsWaiting = !state_.showsWaiting;
    refresh();
}

void day::GamePlanFeedModel::leaveForTomorrow() {
    // Acts only if a section on show offers the button, judged by the last reading. The call goes
    // out once, not per section.
    for (const FeedSection& s : parts_.sections)
        if (s.leave) {
            sending::leaveForTomorrow(model_);
            return;
        }
}

void day::GamePlanFeedModel::join(const QString& meetingID) {
    // The link is worked out again with the present time, since the button may have been drawn a
    // while ago. mayJoinCall is asked last, and only when there is a link to open.
    if (const Meeting* m = meeting(meetingID))
        if (const std::optional<Url> link = meetingJoinLink(*m, coreState(model_).exactNow);
            link && mayJoinCall(model_, *m))
            openOutsideLink(*link);
}

void day::GamePlanFeedModel::openMeeting(const QString& meetingID) {
    if (meeting(meetingID))
        meetings::openMeetingPage(model_, meetingID);
}

void day::GamePlanFeedModel::openRow(const QString& loopID) { pressPlanRow(model_, loopID); }

} // namespace brx
