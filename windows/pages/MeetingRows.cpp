/*
 * Works out what a coming-up meeting shows and offers, and starts the taking of notes. The rules
 * are free functions, several of them plain calculations over a meeting, a time and the recorder's
 * state; ComingUpRowView feeds them the model's current time and turns the answers into text for
 * QML. Its faces and waiting line are kept by refresh(), which follows the data they came from,
 * while the action, countdown and timer are worked out at each read. Notes start through
 * startTakingNotes(), which posts a notice for a problem found at once or later.
 */
#include "windows/pages/MeetingRows.h"
#include "capture/MeetingBrief.h"
#include "data/TrackUsage.h"

#include "day/GamePlan.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "foundation/ZonedDateText.h"
#include "meetings/BriefLookups.h"
#include "meetings/MeetingNotesRead.h"
#include "meetings/TakingNotes.h"
#include "model/LocalData.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/MeetingCall.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/CardWork.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "people/PersonLedger.h"
#include "platform/LinkOpener.h"
#include "windows/pages/ProductHomes.h"
#include "windows/pages/VoiceDictation.h"
#include "windows/pages/VoiceSetup.h"

#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace brx::windows {

// ---- Taking notes

bool canStartTakingNotes(const AppModel& model, const MeetingRecorder& recorder) {
    using C = MeetingRecorder::State::Case;
    const MeetingRecorder::State& state = recorder.state();
    // A recorder that is still writing counts as free once its state says saved, so notes on the
    // next meeting need not wait for the writing state to end.
    const bool free = state.which == C::idle || state.which == C::ready || (state.which == C::writing && state.saved);
    // A recording writes its record and notes beside the saved files, sealed:
    // not while they wait for their key.
    return free && recorder.canCapture() && coreState(model).prefs().meetingNotes &&
           meetingNotesPreview(model) && dataOpen(model);
}

// Returns true when the recorder reported no problem at once. One that turns up later reaches the
// user only as a notice, through the last callback, so true does not promise that the recording
// lasts. Without a meeting the notes are titled "Call" and carry no people.
bool startTakingNotes(AppModel& model, MeetingRecorder& recorder, const std::optional<Meeting>& meeting,
                      Dictation& dictation) {
    if (refuseWhileDataClosed(model))
        return false;
    meetings::listenToRecorder(model, recorder);
    MeetingPeople people;
    // An answer that is not known and an attendee who does not organize are both passed as no
    // value, so organizing is either true or absent, never false.
    if (meeting)
        for (const Meeting::Attendee& a : meeting->attendees)
            people.push_back(MeetingPerson{a.name, a.email, a.answer ? std::optional(enumText(*a.answer)) : std::nullopt,
                                           a.organizes ? std::optional(true) : std::nullopt});
    const bool onCalendar = meeting.has_value();
    // The callbacks below can run after this function has returned, so they hold this guarded
    // pointer and test it instead of keeping the model reference.
    ModelPointer alive(&model);
    const std::optional<MeetingRecorder::StartProblem> problem = recorder.start(
        meeting ? meeting->title : QStringLiteral("Call"), people, coreState(model).exactNow,
        [alive, onCalendar] {
            if (alive)
                data::trackUsage(*alive, QStringLiteral("notes_started"),
                                 {{QStringLiteral("on_calendar"), onCalendar}});
        },
        meeting ? meeting->confirmedByMe : false,
        [alive](MeetingRecorder::StartProblem late) {
            if (alive)
                meetings::postNotesNotice(*alive, meetings::startProblemNotice(late));
        });
    using P = MeetingRecorder::StartProblem;
    // For these two problems the dictation is asked to get ready, so that a later try can succeed.
    // The notice below goes out for them as for the others.
    if (problem == P::noModel || problem == P::noMicrophone)
        dictation.prepare();
    if (problem)
        meetings::postNotesNotice(model, meetings::startProblemNotice(*problem));
    return !problem;
}

// Finds the meeting that notes started now belong to: the first in list order that has attendees
// and is running or begins within 300 seconds. One from 10:00 to 10:30 fits from 9:55 until just
// before 10:30. At 9:57 a meeting ending at 10:00 fits too, and whichever stands first in the list
// wins.
std::optional<Meeting> meetingForNotes(const std::vector<Meeting>& meetings, Timestamp now) {
    for (const Meeting& m : meetings)
        if (!m.attendees.empty() && m.start <= now + 300 && now < m.end)
            return m;
    return std::nullopt;
}

QString notesForMeetingHelp(const std::optional<Meeting>& meeting) {
    return meeting ? QStringLiteral("Notes on ") + meeting->title : QStringLiteral("Notes on whatever call you're in");
}

void turnOnMeetingNotes(AppModel& model, Dictation& dictation) {
    changeVoiceSettings(model, [](Preferences& p) { p.meetingNotes = true; });
    // The reminder and the call watch start with the setting, as they do
    // from Settings.
    registerHotKeys(model);
    // The speech model is fetched now, not at the first start of notes.
    dictation.prepare();
    data::trackUsage(model, QStringLiteral("product_turned_on"), {{QStringLiteral("product"), QStringLiteral("meetings")}});
}

// ---- Coming-up rows

std::optional<QUrl> joinLink(const Meeting& meeting) {
    if (!meeting.joinURL)
        return std::nullopt;
    // Only a well-formed web address with a host counts as a call link. For anything else, such as
    // a mailto: address, the row behaves as if the meeting had no link and offers no joining.
    const QUrl url(meeting.joinURL->text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"https" && scheme != u"http") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool meetingIsLive(const Meeting& meeting, Timestamp now) { return meeting.start <= now && now < meeting.end; }

// Picks the row's one action. The order matters: the time window comes first, then a recording
// already running for this meeting, and only then the link and whether notes can start.
ComingUpAction comingUpAction(const Meeting& meeting, Timestamp now, const MeetingRecorder::State& recorder,
                              bool canStartNotes) {
    using A = ComingUpAction::Case;
    // The window opens 300 seconds before the start and closes at the end: a meeting from 14:00 to
    // 14:30 offers something from 13:55, and nothing once it is 14:30.
    if (!(meeting.start <= now + 300) || !(now < meeting.end))
        return {};
    // The title can serve as the match because startTakingNotes() gives the recorder the meeting's
    // title. since is passed along for the row's timer.
    if (recorder.which == MeetingRecorder::State::Case::recording && recorder.title == meeting.title)
        return {A::takingNotes, recorder.since};
    if (!joinLink(meeting))
        return {canStartNotes ? A::startNotes : A::none};
    return {canStartNotes ? A::joinAndNotes : A::join};
}

QString meetingLengthText(const Meeting& meeting) {
    const double seconds = meeting.end - meeting.start;
    // Part minutes are cut off and the result is at least 1: 1799 seconds give "29m", while 20
    // seconds, or an end before the start, give "1m". A length that is not finite must not reach
    // the cast, whose result would be undefined.
    const qint64 minutes = std::isfinite(seconds) ? qint64(std::trunc(seconds / 60)) : 0;
    return QString::number(std::max<qint64>(1, minutes)) + QStringLiteral("m");
}

std::optional<QString> comingUpCountdown(const Meeting& meeting, Timestamp now) {
    const double until = meeting.start - now;
    // Both bounds are exclusive: a meeting exactly an hour away has no countdown yet, and one
    // starting this second has none any more.
    if (!(until > 0 && until < 3600))
        return std::nullopt;
    return GamePlan::meetingWhen(meeting.start, now);
}

// Chooses the single line a row has room for. Anything not labelled "Waiting on them" goes first,
// whoever it belongs to. If the first person has only "Waiting on them" items and the second has
// another kind, the second person's line is returned, with theirs set to true.
std::optional<WaitingLine> waitingLine(const std::vector<BriefEntry>& brief,
                                       const std::function<QString(const Loop&, const QString&)>& lineFor) {
    const BriefEntry* first = nullptr;
    for (const BriefEntry& entry : brief) {
        if (entry.items.empty())
            continue;
        // Remembers the first person who has items, not merely the first in the brief, so the
        // front() below is never taken from an empty list.
        if (!first)
            first = &entry;
        for (const BriefEntry::Item& item : entry.items)
            if (item.label != QStringLiteral("Waiting on them"))
                return WaitingLine{lineFor(item.loop, entry.spokenName()), true};
    }
    if (!first)
        return std::nullopt;
    return WaitingLine{QStringLiteral("Waiting on ") + first->spokenName() + QStringLiteral(": ") +
                           first->items.front().loop.title,
                       false};
}

QStringList notesLines(const QString& text) {
    QStringList lines;
    // Citations go before the split and the trimming, so a line left blank without them is dropped
    // as well.
    for (const QString& line : meetings::stripCitations(text).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines;
}

// Gathers what is worth knowing before the meeting, or nothing if there are no people, notes or
// files. The two callbacks tell the reader where a person's last email line comes from and how to
// cut notes into lines.
std::optional<BriefOfMeeting> meetingBrief(const AppModel& model, const Meeting& meeting) {
    MeetingBriefReading reading;
    reading.lastLine = [&model](const Meeting::Attendee& attendee, const Person&) {
        return meetings::lastEmailLine(model, attendee);
    };
    reading.noteLines = [](const QString& text) {
        const QStringList lines = notesLines(text);
        return std::vector<QString>(lines.begin(), lines.end());
    };
    BriefOfMeeting brief;
    // This is the overload with a reading as its third argument, not a call to this function
    // itself.
    if (const std::optional<MeetingBrief> read = windows::meetingBrief(model, meeting, reading)) {
        // The last field is the name used in sentences: whole for an entry with a domain,
        // otherwise cut to the first name.
        for (const MeetingBrief::Entry& entry : read->people)
            brief.people.push_back({entry.person.name, entry.items, entry.lastBetween,
                                    entry.person.domain ? entry.person.name
                                                        : firstName(entry.person.name, entry.person.email.value_or(QString()))});
        brief.notes = QStringList(read->notes.begin(), read->notes.end());
    }
    // Files are looked up even when no brief was read, so a meeting with shared files alone still
    // gets one.
    brief.files = meetings::sharedFiles(model, meeting);
    if (brief.people.empty() && brief.notes.isEmpty() && brief.files.empty())
        return std::nullopt;
    return brief;
}

MeetingFaces meetingFaces(const AppModel& model, const Meeting& meeting) {
    MeetingFaces faces;
    QStringList names;
    // Five attendees give two faces, "+3" and a label with five first names. An attendee without a
    // name goes by the email address.
    for (std::size_t i = 0; i < meeting.attendees.size(); ++i) {
        const Meeting::Attendee& a = meeting.attendees[i];
        const QString name = a.name.isEmpty() ? a.email : a.name;
        names.append(firstName(name, a.email));
        // This goes on to the next attendee rather than leaving the loop, because the label still
        // needs the remaining names. Photos are looked up for the first two only.
        if (i >= 2)
            continue;
        // The address is put in lower case for the lookup, and an empty one is passed as no
        // address at all.
        const Person person{name, a.email.isEmpty() ? std::nullopt : std::optional(a.email.toLower()), std::nullopt};
        const std::optional<Url> photo = people::ledger(model, person).photo();
        faces.shown.push_back({name, photo ? photo->text : QString()});
    }
    if (meeting.attendees.size() > 2)
        faces.more = QStringLiteral("+") + QString::number(meeting.attendees.size() - 2);
    faces.label = names.join(QStringLiteral(", "));
    return faces;
}

namespace {

QString shortTime(Timestamp at) { return timeOfDayText(at, QLocale(), Calendar::current().timeZone); }

} // namespace

// Writes a running time as minutes and seconds, with hours from 3600 seconds on: 65 gives "1:05"
// and 3725 gives "1:02:05". A negative or non-finite value gives "0:00", so a clock slightly
// behind the start shows no minus sign.
QString notesTimerText(double seconds) {
    const qint64 s = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    const QString seconds2 = QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
    if (s < 3600)
        return QString::number(s / 60) + u':' + seconds2;
    return QString::number(s / 3600) + u':' + QStringLiteral("%1").arg(s / 60 % 60, 2, 10, QLatin1Char('0')) + u':' +
           seconds2;
}

ComingUpRowView::ComingUpRowView(AppModel& model, MeetingRecorder& recorder, Meeting meeting, bool next, bool full,
                                 QObject* parent, Dictation* dictation)
    : QObject(parent), model_(model), recorder_(recorder), dictation_(dictation), meeting_(std::move(meeting)),
      next_(next), full_(full) {
    openLink = [](const QUrl& url) { return brx::openLink(Url(url.toString(QUrl::FullyEncoded))); };
    // A change in the recorder needs only the signal, not a refresh: the action and the timer read
    // its state afresh each time.
    connect(&recorder_, &MeetingRecorder::stateChanged, this, &ComingUpRowView::changed);
    refresh();
}

// Reads the faces and the waiting line again and follows their sources anew, replacing the earlier
// tracking. Both reads belong inside the first function, since that is the one being tracked.
void ComingUpRowView::refresh() {
    // Whatever the faces and the waiting line are read from (the people, the
    // items, the notes and the mail) asks for them again when it changes.
    tracking_ = withTracking(
        [this] {
            faces_ = meetingFaces(model_, meeting_);
            // Cleared first, so an old line does not linger when the meeting no longer has a
            // brief.
            waiting_.reset();
            if (const auto brief = meetingBrief(model_, meeting_))
                waiting_ = waitingLine(brief->people,
                                       [](const Loop& loop, const QString& name) { return owedLine(loop, name); });
        },
        [this] { refreshSoon_.ask(); });
    emit changed();
}

void ComingUpRowView::setSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    emit changed();
}

bool ComingUpRowView::live() const {
    return meetingIsLive(meeting_, coreState(model_).exactNow);
}

ComingUpAction ComingUpRowView::comingUpAction() const {
    return windows::comingUpAction(meeting_, coreState(model_).exactNow, recorder_.state(),
                                   canStartTakingNotes(model_, recorder_));
}

QString ComingUpRowView::startText() const { return shortTime(meeting_.start); }

// A running meeting shows when it ends, any other its start and length, such as "to 10:30" against
// "10:00 · 30m". The form of the times follows the user's locale.
QString ComingUpRowView::timeLine() const {
    if (live())
        return QStringLiteral("to ") + shortTime(meeting_.end);
    return startText() + QStringLiteral(" · ") + meetingLengthText(meeting_);
}

QString ComingUpRowView::countdown() const {
    // Only the next meeting, in its full form, counts down; other rows stay empty even within the
    // hour.
    if (!next_ || !full_)
        return {};
    return comingUpCountdown(meeting_, coreState(model_).exactNow).value_or(QString());
}

QString ComingUpRowView::waiting() const { return waiting_ ? waiting_->text : QString(); }

bool ComingUpRowView::waitingTheirs() const { return waiting_ && waiting_->theirs; }

QString ComingUpRowView::action() const {
    using A = ComingUpAction::Case;
    switch (comingUpAction().which) {
    case A::takingNotes: return QStringLiteral("takingNotes");
    case A::joinAndNotes: return QStringLiteral("joinAndNotes");
    case A::startNotes: return QStringLiteral("startNotes");
    case A::join: return QStringLiteral("join");
    case A::none: return {};
    }
    return {};
}

QString ComingUpRowView::takingNotesText() const {
    const ComingUpAction a = comingUpAction();
    // since means something only while notes are being taken on this meeting, so the other cases
    // must not reach the subtraction.
    if (a.which != ComingUpAction::Case::takingNotes)
        return {};
    return notesTimerText(coreState(model_).exactNow - a.since);
}

QVariantList ComingUpRowView::faces() const {
    QVariantList list;
    for (const MeetingFaces::Face& face : faces_.shown)
        list.append(QVariantMap{{QStringLiteral("name"), face.name}, {QStringLiteral("photo"), face.photo}});
    return list;
}

double ComingUpRowView::fill() const {
    // Selection is tested first, so the next meeting's row gets the stronger fill when it is
    // selected.
    if (selected_)
        return 0.12;
    return full_ && next_ ? 0.06 : 0;
}

void ComingUpRowView::open() {
    if (opened)
        opened();
}

// Opens the call and tells whether that worked. With no usable link, or when joining is refused,
// it returns early and leaves joinProblem_ as it was.
bool ComingUpRowView::openJoinLink() {
    const std::optional<QUrl> link = joinLink(meeting_);
    if (!link || !mayJoinCall(model_, meeting_))
        return false;
    const bool ok = openLink && openLink(*link);
    // A success clears the problem of an earlier try. The signal goes out only when the text
    // differs, so a second failure in a row changes nothing on screen.
    const QString problem = ok ? QString() : QStringLiteral("Couldn't open the call link");
    if (problem != joinProblem_) {
        joinProblem_ = problem;
        emit changed();
    }
    return ok;
}

void ComingUpRowView::join() { openJoinLink(); }

// Notes start whether or not the link opened, since the user may have joined the call some other
// way.
void ComingUpRowView::joinAndStartNotes() {
    openJoinLink();
    startNotes();
}

// The result can be ignored because startTakingNotes() posts its own notices. A row made without a
// dictation uses the shared one.
void ComingUpRowView::startNotes() {
    startTakingNotes(model_, recorder_, meeting_, dictation_ ? *dictation_ : Dictation::shared());
}

} // namespace brx::windows
