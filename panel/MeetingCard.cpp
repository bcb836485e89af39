/*
 * Turns one meeting and what the model knows about it into the strings and maps a QML card binds
 * to. Functions in list choose the wording and order of rows, and refresh stores the results in
 * fields that the getters return as they are. Signals for loops, last mails, shared files, notes
 * and moves lead back to refresh; a clock change only emits nowChanged, and the countdown is
 * worked out on request.
 */
#include "panel/MeetingCard.h"
#include "panel/HeldMeeting.h"
#include "people/PrepMeetingControls.h"

#include "day/MeetingItems.h"
#include "day/NextMeetingRow.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"
#include "meetings/BriefLookups.h"
#include "meetings/MeetingMoves.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MeetingCall.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/records/DriveFile.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "panel/MeetingStrip.h"
#include "platform/LinkOpener.h"
#include "ui/Countdown.h"
#include "ui/MessageQuote.h"

#include <QVariantMap>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

// The first minute from the start, 0 to -59, reads "Starting" and "Now", so the last line begins
// at -60 and cannot say 0 min ago. Its division drops the remainder: -150 gives "2 min ago".
list::CountdownWords list::meetingCardCountdown(qint64 seconds) {
    if (seconds >= 1)
        return {QStringLiteral("Starts in"), durationText(seconds)};
    if (seconds > -60)
        return {QStringLiteral("Starting"), QStringLiteral("Now")};
    return {QStringLiteral("Started"), QString::number(-seconds / 60) + QStringLiteral(" min ago")};
}

std::vector<Loop> list::remindersFirst(std::vector<Loop> items) {
    // Stable, because the comparison only tells reminders from the rest; items of equal rank must
    // keep the order they came in.
    std::ranges::stable_sort(items, [](const Loop& a, const Loop& b) {
        return a.kind == Loop::Kind::reminder && b.kind != Loop::Kind::reminder;
    });
    return items;
}

QString list::meetingCardMetaLine(const Meeting& meeting, const QLocale& locale, const QTimeZone& zone) {
    const QString span = timeOfDayText(meeting.start, locale, zone) + QStringLiteral(" to ") +
                         timeOfDayText(meeting.end, locale, zone);
    const std::optional<QString> service = meeting.callService();
    return service ? *service + QStringLiteral(" · ") + span : span;
}

// Starts as a "You owe" row, so a Loop kind without a branch below gets that caption.
// meetingStripItems repeats these symbols and captions and has to change with them.
list::MeetingCardRow list::meetingCardRow(const Loop& item) {
    MeetingCardRow row{item.id, QStringLiteral("arrow.up.right"), false, QStringLiteral("You owe"), item.displayTitle()};
    if (item.kind == Loop::Kind::reminder) {
        row.symbol = QStringLiteral("bubble.left");
        row.sea = true;
        row.caption = QStringLiteral("Bring up with");
    } else if (item.kind == Loop::Kind::followUp) {
        row.symbol = QStringLiteral("arrow.down.left");
        row.sea = true;
        row.caption = QStringLiteral("Waiting on");
    }
    row.caption += u' ' + firstName(item.counterpart);
    return row;
}

QStringList list::meetingCardMailLines(const AppModel& model, const Meeting& meeting, const std::vector<Loop>& related) {
    TextSet onCard;
    // Addresses are lowercased on both sides, so a difference in capitals does not list someone
    // twice; a loop without an address rules nobody out.
    for (const Loop& item : related)
        if (item.counterpartEmail)
            onCard.insert(lowercased(*item.counterpartEmail));
    QStringList lines;
    for (const Meeting::Attendee& attendee : meetings::outsideAttendees(model, meeting)) {
        if (onCard.contains(lowercased(attendee.email)))
            continue;
        if (const std::optional<QString> line = meetings::lastEmailLine(model, attendee))
            lines.append(*line);
    }
    return lines;
}

MeetingCardView::MeetingCardView(AppModel& model, Meeting meeting, QObject* parent, const QLocale& locale,
                                 const QTimeZone& zone)
    : QObject(parent), model_(model), meeting_(std::move(meeting)), locale_(locale), zone_(zone),
      notes_(new MeetingNotesQuote(this)), prep_(new MeetingPrepControls(model, meeting_, this)) {
    CoreState& core = coreState(model_);
    DayState& day = dayState(model_);
    connect(&core, &CoreState::shownNowChanged, this, &MeetingCardView::nowChanged);
    for (auto changedSignal : {&DayState::lastEmailsChanged, &DayState::sharedForMeetingChanged,
                               &DayState::meetingNotesChanged, &DayState::meetingMovesChanged})
        connect(&day, changedSignal, this, &MeetingCardView::refresh);
    connect(&core, &CoreState::loopsChanged, this, &MeetingCardView::refresh);
    // Runs after the connections and before the reads: the card has content at once, and a result
    // that arrives later finds refresh already listening.
    refresh();
    startReads();
}

// meeting_ is not assigned here but passed to takeChangedMeeting along with reads_ and prep_; on
// false the cached lines stay as they are.
void MeetingCardView::setMeeting(const Meeting& meeting) {
    if (!takeChangedMeeting(model_, meeting_, meeting, reads_, *prep_))
        return;
    refresh();
}

// Bindings read this again on shownNowChanged, yet the value is exactNow, not the shown time.
double MeetingCardView::now() const {
    (void)coreState(model_).shownNow(); // a read of now
    return coreState(model_).exactNow.seconds;
}

QString MeetingCardView::phaseFor(int seconds) const { return list::meetingCardCountdown(seconds).phase; }
QString MeetingCardView::timeFor(int seconds) const { return list::meetingCardCountdown(seconds).time; }
QString MeetingCardView::labelFor(int seconds) const { return list::meetingStripLabel(meeting_.title, seconds); }

// Emits changed without comparing old and new, and only at the end, so a handler sees one complete
// set of fields. related serves both the mail lines and the rows, which keeps a person with a row
// out of the mail lines.
void MeetingCardView::refresh() {
    const std::vector<Loop> related = list::remindersFirst(shell::openLoopsForMeeting(model_, meeting_));
    metaLine_ = list::meetingCardMetaLine(meeting_, locale_, zone_);
    movedLine_ = meetings::movedNote(model_, meeting_, locale_, zone_).value_or(QString());
    avatars_.clear();
    for (const Meeting::Attendee& attendee : meeting_.attendees) {
        if (avatars_.size() == 3)
            break;
        avatars_.append(attendee.name.isEmpty() ? attendee.email : attendee.name);
    }
    mailLines_ = list::meetingCardMailLines(model_, meeting_, related);
    // Filled in the same pass so that index i means the same file in both lists, as openFile
    // needs.
    fileLinks_.clear();
    files_.clear();
    for (const DriveFile& file : meetings::sharedFiles(model_, meeting_)) {
        fileLinks_.push_back(file.link);
        files_.append(QVariantMap{{QStringLiteral("text"),
                                   file.name + QStringLiteral(" · ") + DriveFile::kindLabel(file.mimeType)}});
    }
    const TextMap<MeetingNotes>& notes = dayState(model_).meetingNotes();
    const auto entry = notes.find(QStringLiteral("meeting:") + meeting_.id);
    hasNotes_ = entry != notes.end();
    // With no entry notes_ keeps its earlier content, so hasNotes_ must be read first.
    if (hasNotes_)
        notes_->setNotes(entry->second);
    rows_.clear();
    for (const Loop& item : related) {
        const list::MeetingCardRow row = list::meetingCardRow(item);
        rows_.append(QVariantMap{{QStringLiteral("symbol"), row.symbol},
                                 {QStringLiteral("sea"), row.sea},
                                 {QStringLiteral("caption"), row.caption},
                                 {QStringLiteral("title"), row.title}});
    }
    emit changed();
}

void MeetingCardView::startReads() {
    handOff(MeetingRowWork::reads()(model_, meeting_, reads_), "the meeting card's reads");
}

// hasJoin only reports that a link exists; mayJoinCall can still refuse here, and then nothing
// opens.
void MeetingCardView::join() {
    if (meeting_.joinURL && mayJoinCall(model_, meeting_))
        openLink(*meeting_.joinURL);
}

void MeetingCardView::openCalendar() {
    if (meeting_.htmlLink)
        openLink(*meeting_.htmlLink);
}

void MeetingCardView::openFile(int index) {
    // The sign is tested before the cast because a negative int would turn into a huge size_t.
    if (index >= 0 && std::size_t(index) < fileLinks_.size())
        openLink(fileLinks_[std::size_t(index)]);
}

} // namespace brx
