/*
 * Works out what one open meeting's page shows. Free functions turn cards, the meeting and a time
 * into the stage, talk points, recap card and subtitle; refresh() gathers the list-based results
 * into members and ends in changed(), on which QML reads them again. It runs once at construction
 * and again when the cards, the focused card, the minute or the meeting notes change. Stage,
 * subtitle and the join button aren't stored: their getters use the current time at each read. The
 * picked stage and the ticked points sit apart from that data, so a refresh leaves them alone.
 */
#include "panel/MeetingWork.h"
#include "panel/HeldMeeting.h"

#include "ai/DraftingBlocks.h"
#include "card/MeetingCardParts.h"
#include "data/Focus.h"
#include "day/MeetingItems.h"
#include "day/NextMeetingRow.h"
#include "day/PlanRow.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "meetings/OpenMeeting.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MeetingCall.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/PrepItems.h"
#include "model/records/TitleVoice.h"
#include "people/PrepMeetingControls.h"
#include "platform/LinkOpener.h"
#include "ui/GistLine.h"
#include "ui/MessageQuote.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx {

namespace {

// A recap card this far from the meeting's end (either way) is another
// meeting's.
constexpr double kRecapWithin = 10800;

// Doubles as the sort key: meetingTalkPoints marks reminders with this text and then finds them by
// comparing it, so both places must take it from here.
const QString& wantedWhy() {
    static const QString why = QStringLiteral("You wanted to bring this up");
    return why;
}

} // namespace

QString list::meetingStageName(MeetingStage stage) {
    switch (stage) {
    case MeetingStage::before: return QStringLiteral("Before");
    case MeetingStage::during: return QStringLiteral("During");
    case MeetingStage::after: return QStringLiteral("After");
    }
    // Reached only by a value outside the enum. Without a default case the compiler can warn when
    // a new stage has no name.
    return {};
}

// Compares against meetingStageName itself, so the labels and this lookup can't drift apart. A new
// stage has to be added to the loop's list too.
std::optional<list::MeetingStage> list::meetingStageNamed(const QString& name) {
    for (const MeetingStage stage : {MeetingStage::before, MeetingStage::during, MeetingStage::after})
        if (name == meetingStageName(stage))
            return stage;
    return std::nullopt;
}

// The bounds are half open: for a meeting from 10:00 to 10:30, 10:00 sharp is already during and
// 10:30 sharp is already after.
list::MeetingStage list::meetingTimeStage(const Meeting& meeting, Timestamp now) {
    if (now < meeting.start)
        return MeetingStage::before;
    return now < meeting.end ? MeetingStage::during : MeetingStage::after;
}

QString list::meetingCleanedTitle(const Loop& item) {
    // The outer group repeats, so a mixed run goes in one match: "Re: [ops] AW: Budget" becomes
    // "Budget". The colon is required, so "Review" keeps its first letters, and the anchor leaves
    // a later "re:" inside the title alone. Static, so the pattern is compiled once.
    static const IcuRegex prefixes(QStringLiteral(R"(^\s*(?:\[[^\]]*\]\s*|(?:re|fwd?|aw|sv|wg)\s*:\s*)+)"),
                                   IcuRegex::CaseInsensitive);
    QString text = item.title;
    if (const std::optional<IcuRegex::Match> run = prefixes.firstMatch(text))
        text = text.mid(run->range.end);
    text = text.trimmed();
    // A title that is nothing but prefixes, such as "[ops] Re:", would leave a point with no
    // words.
    if (text.isEmpty())
        text = item.title;
    if (const std::optional<TitleVoice> voice = titleVoice(item))
        text = rewritePronouns(text, *voice);
    return text;
}

// The wording follows the card's kind: a follow-up becomes a question to the person, a reminder
// keeps its cleaned title, and the other kinds use the card's gist.
std::vector<list::TalkPoint> list::meetingTalkPoints(const std::vector<Loop>& open, const std::vector<Loop>& prepared) {
    std::vector<TalkPoint> points;
    for (const Loop& item : open) {
        const QString name = firstName(item.counterpart, item.counterpartEmail.value_or(QString()));
        if (item.kind == Loop::Kind::followUp)
            points.push_back({item.id,
                              QStringLiteral("Ask ") + name + QStringLiteral(" about ") +
                                  lowercaseFirstLetter(meetingCleanedTitle(item)),
                              QStringLiteral("They owe you")});
        else if (item.kind == Loop::Kind::reminder)
            points.push_back({item.id, meetingCleanedTitle(item), wantedWhy()});
        else
            points.push_back({item.id, gist::gistText(item), QStringLiteral("You owe ") + name});
    }
    for (const Loop& item : prepared)
        points.push_back(
            {item.id, meetingCleanedTitle(item), QStringLiteral("From ") + item.counterpart + QStringLiteral("'s prep")});
    // The comparison is true only for a wanted point against another kind, so points within a
    // group count as equal and the stable sort keeps their order. Follow-up A, reminder B, task C,
    // reminder D come out as B, D, A, C.
    std::ranges::stable_sort(points, [](const TalkPoint& a, const TalkPoint& b) {
        return a.why == wantedWhy() && b.why != wantedWhy();
    });
    return points;
}

// The title alone isn't enough, since a weekly meeting repeats it: last week's recap ends 604800
// seconds away and is passed over. For a meeting ending at 15:00, a recap end of 17:59 matches and
// 18:00 doesn't. The card is returned as a copy, so the caller holds nothing inside the model's
// list.
std::optional<Loop> list::meetingRecapItem(const AppModel& model, const Meeting& meeting) {
    for (const Loop& item : coreState(model).loops())
        if (item.kind == Loop::Kind::recap && item.recap && item.recap->meeting == meeting.title &&
            std::abs(item.recap->meetingEnd - meeting.end) < kRecapWithin)
            return item;
    return std::nullopt;
}

// The time left is rounded up to whole seconds, then down to whole minutes, and never shown below
// 1: 719.2 seconds gives 720 and "In 12 min", 45 seconds gives "In 1 min". With 3599.5 seconds
// left the rounding reaches 3600, so the start time is shown instead.
QString list::meetingWorkSubtitle(const Meeting& meeting, Timestamp now, const QLocale& locale, const QTimeZone& zone) {
    QString state;
    if (now >= meeting.end)
        state = QStringLiteral("Ended");
    else if (meeting.start <= now)
        state = QStringLiteral("Now");
    else if (const double left = std::ceil(meeting.start - now); left < 3600)
        // Whole seconds first, as every "in N min" of the app counts them.
        state = QStringLiteral("In ") + QString::number(std::max<qint64>(1, qint64(left) / 60)) +
                QStringLiteral(" min");
    else
        state = QStringLiteral("At ") + timeOfDayText(meeting.start, locale, zone);
    QStringList parts{state, timeOfDayText(meeting.start, locale, zone) + QStringLiteral(" to ") +
                                 timeOfDayText(meeting.end, locale, zone)};
    TextList names;
    for (const Meeting::Attendee& attendee : meeting.attendees) {
        if (names.size() == 3)
            break;
        names.push_back(firstName(attendee.name, attendee.email));
    }
    if (!names.empty())
        parts.append(QStringLiteral("with ") + drafting::andList(names, locale));
    return parts.join(QStringLiteral(" · "));
}

MeetingWorkView::MeetingWorkView(AppModel& model, Meeting meeting, QObject* parent, const QLocale& locale,
                                 const QTimeZone& zone)
    : QObject(parent), model_(model), meeting_(std::move(meeting)), locale_(locale), zone_(zone),
      notes_(new MeetingNotesQuote(this)), prep_(new MeetingPrepControls(model, meeting_, this)) {
    // The clock's tick only announces a change. What depends on the time is worked out in the
    // getters, so the rows needn't be rebuilt for it.
    connect(&coreState(model_), &CoreState::shownNowChanged, this, &MeetingWorkView::changed);
    connect(&coreState(model_), &CoreState::loopsChanged, this, &MeetingWorkView::refresh);
    // The rows show which item is focused and how long each has waited.
    connect(&coreState(model_), &CoreState::focusedLoopIDChanged, this, &MeetingWorkView::refresh);
    connect(&coreState(model_), &CoreState::nowMinuteChanged, this, &MeetingWorkView::refresh);
    connect(&dayState(model_), &DayState::meetingNotesChanged, this, &MeetingWorkView::refresh);
    // Fills the rows from what the model already holds, so the first draw doesn't wait for the
    // reads started below.
    refresh();
    // The meeting's notes, then the last mail with its people and the files
    // they share (the people panel beside shows them).
    handOff(MeetingRowWork::reads()(model_, meeting_, reads_), "the meeting work's reads");
}

MeetingWorkView::~MeetingWorkView() { reads_.cancel(); }

// A false result skips the rebuild and the signal. The picked stage and the ticked points aren't
// handed over, which is how they outlast a moved or renamed meeting.
void MeetingWorkView::setMeeting(const Meeting& meeting) {
    if (!takeChangedMeeting(model_, meeting_, meeting, reads_, *prep_))
        return;
    refresh();
}

// The time returned is exactNow, while QML is told to read again by shownNowChanged.
Timestamp MeetingWorkView::now() const {
    (void)coreState(model_).shownNow(); // a read of now
    return coreState(model_).exactNow;
}

QString MeetingWorkView::subtitle() const { return list::meetingWorkSubtitle(meeting_, now(), locale_, zone_); }

bool MeetingWorkView::hasJoin() const { return meeting_.joinURL && now() < meeting_.end; }

QStringList MeetingWorkView::stages() const {
    return {list::meetingStageName(list::MeetingStage::before), list::meetingStageName(list::MeetingStage::during),
            list::meetingStageName(list::MeetingStage::after)};
}

QString MeetingWorkView::stage() const {
    return list::meetingStageName(picked_.value_or(list::meetingTimeStage(meeting_, now())));
}

// The cast relies on the enum's order being the order of stages(); reordering one without the
// other would highlight the wrong segment.
int MeetingWorkView::stageIndex() const { return int(picked_.value_or(list::meetingTimeStage(meeting_, now()))); }

QVariantMap MeetingWorkView::switcher() {
    return {{QStringLiteral("height"), 24},
            {QStringLiteral("radius"), 7},
            {QStringLiteral("inset"), 2},
            {QStringLiteral("textSize"), 12}};
}

// The tick is joined in at read time from raised_, so togglePoint needs no refresh, and being kept
// by card id it survives points_ being rebuilt.
QVariantList MeetingWorkView::points() const {
    QVariantList out;
    for (const list::TalkPoint& p : points_)
        out.append(QVariantMap{{QStringLiteral("id"), p.id},
                               {QStringLiteral("text"), p.text},
                               {QStringLiteral("why"), p.why},
                               {QStringLiteral("raised"), raised_.contains(p.id)}});
    return out;
}

// Looks the card up afresh by its id; one that has left the list since the last refresh counts as
// not open.
bool MeetingWorkView::recapOpen() const {
    const Loop* item = recapId_ ? findLoop(model_, *recapId_) : nullptr;
    return item && item->status == Loop::Status::open;
}

QString MeetingWorkView::promisesLine() const {
    return now() < meeting_.end ? QStringLiteral("After the call, Brenvix reads its notes and lists here what you and "
                                                 "they promised, with a recap ready to send.")
                                : QStringLiteral("No notes from this meeting yet. When they come in, what everyone "
                                                 "promised shows here.");
}

void MeetingWorkView::refresh() {
    const std::vector<Loop> open = shell::openLoopsForMeeting(model_, meeting_);
    const std::vector<Loop> prepared = sending::prepItems(model_, meeting_.id);
    const auto rows = [&](auto keep) {
        QVariantList out;
        for (const Loop& item : open)
            if (keep(item))
                out.append(day::planRowModel(model_, item, false, false).toMap());
        return out;
    };
    // A card lands in one of these two lists at most: follow-ups are owed to the user, the rest
    // are to clear, and a finished card of the second sort is in neither.
    clearRows_ = rows([](const Loop& l) { return l.kind != Loop::Kind::followUp && l.status != Loop::Status::done; });
    owedRows_ = rows([](const Loop& l) { return l.kind == Loop::Kind::followUp; });
    prepRows_.clear();
    for (const Loop& item : prepared)
        prepRows_.append(day::planRowModel(model_, item, false, false).toMap());
    points_ = list::meetingTalkPoints(open, prepared);
    const TextMap<MeetingNotes>& notes = dayState(model_).meetingNotes();
    const auto entry = notes.find(QStringLiteral("meeting:") + meeting_.id);
    hasNotes_ = entry != notes.end();
    // Without an entry the quote keeps its earlier content, so hasNotes_ is what tells the view
    // whether to show it.
    if (hasNotes_)
        notes_->setNotes(entry->second);
    const std::optional<Loop> recapItem = list::meetingRecapItem(model_, meeting_);
    const std::optional<QString> recapId = recapItem ? std::optional(recapItem->id) : std::nullopt;
    // The recap's view is replaced only when the card's id changes. Rebuilding it at each refresh
    // would throw the object away every minute while QML shows it.
    if (recapId != recapId_) {
        recapId_ = recapId;
        // Deletion waits for the event loop because QML may still be bound to the old object until
        // changed() goes out below.
        if (recap_)
            recap_->deleteLater();
        recap_ = recapId_ ? new MeetingCardPartsView(model_, *recapId_, this) : nullptr;
    }
    emit changed();
}

void MeetingWorkView::back() { meetings::closeOpenMeeting(model_); }

// An unknown name is ignored. Once a stage is picked, nothing in this class clears it, so the
// clock no longer moves the stage for this view.
void MeetingWorkView::pickStage(const QString& name) {
    if (const std::optional<list::MeetingStage> stage = list::meetingStageNamed(name)) {
        picked_ = stage;
        emit changed();
    }
}

// erase reports whether the id was there; when it removed nothing, the point wasn't ticked yet and
// is added.
void MeetingWorkView::togglePoint(const QString& id) {
    if (!raised_.erase(id))
        raised_.insert(id);
    emit changed();
}

// Checked again at the press, because the meeting may have ended since the button was drawn.
// hasJoin() also ensures that joinURL holds a value before it is dereferenced.
void MeetingWorkView::join() {
    if (hasJoin() && mayJoinCall(model_, meeting_))
        openLink(*meeting_.joinURL);
}

void MeetingWorkView::openCalendar() {
    if (meeting_.htmlLink)
        openLink(*meeting_.htmlLink);
}

void MeetingWorkView::openRecap() {
    if (recapId_)
        list::focusLoop(model_, *recapId_);
}

void MeetingWorkView::openItem(const QString& id) { day::pressPlanRow(model_, id); }

} // namespace brx
