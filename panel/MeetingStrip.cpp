/*
 * Supplies a compact strip for one meeting: a countdown, up to two open items and one shared file.
 * Functions in list turn second counts and loops into text, and refresh caches the items and the
 * file, emitting changed only when either differs. The countdown and label are not cached; they
 * are computed from meeting_ and the model's exactNow when asked for, so the clock signal goes
 * straight to changed without a refresh. The reads start at the end of the constructor and share
 * reads_ with setMeeting and the destructor.
 */
#include "panel/MeetingStrip.h"
#include "panel/HeldMeeting.h"

#include "panel/MeetingCard.h"
#include "people/PrepMeetingControls.h"

#include "data/Focus.h"
#include "day/MeetingItems.h"
#include "day/NextMeetingRow.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "meetings/BriefLookups.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MeetingCall.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "platform/LinkOpener.h"
#include "ui/Countdown.h"

#include <QVariantMap>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

// Minutes are rounded up, so the time left is not understated: 60 gives "1 min", 61 gives "2 min"
// and 120 still "2 min". Both countdown functions call it with at least 1.
QString list::durationText(qint64 seconds) {
    if (seconds < 60)
        return QString::number(seconds) + QStringLiteral(" sec");
    return QString::number((seconds + 59) / 60) + QStringLiteral(" min");
}

// Uses the same limits as meetingCardCountdown: 1 and up is before the start, 0 to -59 is
// "starting", and -60 is the first "started 1 min ago".
QString list::meetingCountdownText(qint64 seconds) {
    if (seconds >= 1)
        return QStringLiteral("in ") + durationText(seconds);
    if (seconds > -60)
        return QStringLiteral("starting");
    return QStringLiteral("started ") + QString::number(-seconds / 60) + QStringLiteral(" min ago");
}

QString list::meetingStripLabel(const QString& title, qint64 seconds) {
    // Rounds down, where durationText rounds up: 150 gives 2 here and "3 min" there. Zero and
    // negative counts give 0.
    const qint64 minutes = seconds > 0 ? seconds / 60 : 0;
    return title + QStringLiteral(" starts in ") + QString::number(minutes) + QStringLiteral(" minutes");
}

std::vector<list::MeetingStripItem> list::meetingStripItems(const std::vector<Loop>& open) {
    // Sorting comes before the cut to two, so reminders take the places first: a debt, a follow-up
    // and a reminder, in that order, give the reminder and then the debt.
    const std::vector<Loop> sorted = remindersFirst(open);
    std::vector<MeetingStripItem> items;
    for (const Loop* loop = sorted.data(); loop != sorted.data() + sorted.size(); ++loop) {
        if (items.size() == 2)
            break;
        MeetingStripItem item{loop->id, QStringLiteral("arrow.up.right"), QStringLiteral("You owe"), false};
        if (loop->kind == Loop::Kind::followUp)
            item = {loop->id, QStringLiteral("arrow.down.left"), QStringLiteral("Waiting on"), true};
        else if (loop->kind == Loop::Kind::reminder)
            item = {loop->id, QStringLiteral("bubble.left"), QStringLiteral("Bring up with"), true};
        item.text += u' ' + firstName(loop->counterpart) + QStringLiteral(": ") + lowercaseFirstLetter(loop->displayTitle());
        items.push_back(std::move(item));
    }
    return items;
}

// The card and the people panel build this same text in their own loops, so a change of format
// belongs in all three.
QString list::meetingStripFileText(const DriveFile& file) {
    return file.name + QStringLiteral(" · ") + DriveFile::kindLabel(file.mimeType);
}

MeetingStripView::MeetingStripView(AppModel& model, Meeting meeting, bool wraps, QObject* parent)
    : QObject(parent), model_(model), meeting_(std::move(meeting)), wraps_(wraps),
      prep_(new MeetingPrepControls(model, meeting_, this)) {
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::loopsChanged, this, &MeetingStripView::refresh);
    connect(&core, &CoreState::shownNowChanged, this, &MeetingStripView::changed);
    connect(&dayState(model_), &DayState::sharedForMeetingChanged, this, &MeetingStripView::refresh);
    refresh();
    handOff(MeetingRowWork::reads()(model_, meeting_, reads_), "the meeting strip's reads");
}

MeetingStripView::~MeetingStripView() { reads_.cancel(); }

void MeetingStripView::setMeeting(const Meeting& meeting) {
    if (!takeChangedMeeting(model_, meeting_, meeting, reads_, *prep_))
        return;
    refresh();
    // refresh stays silent when the items and file are unchanged, but the title or start may
    // differ, so changed is emitted here as well.
    emit changed();
}

qint64 MeetingStripView::secondsLeft(Timestamp now) const { return ceilSeconds(meeting_.start, now); }

QString MeetingStripView::countdown() const {
    return list::meetingCountdownText(secondsLeft(coreState(model_).exactNow));
}

bool MeetingStripView::ticking() const {
    return countdownTicks(meeting_.start, coreState(model_).exactNow);
}

// tick is a point in time in seconds on the Timestamp scale, not a number of seconds left.
QString MeetingStripView::countdownAt(double tick) const {
    return list::meetingCountdownText(secondsLeft(Timestamp{tick}));
}

QString MeetingStripView::label() const {
    return list::meetingStripLabel(meeting_.title, secondsLeft(coreState(model_).exactNow));
}

QString MeetingStripView::itemHelp() const { return QStringLiteral("Open the card"); }
QString MeetingStripView::fileHelp() const { return QStringLiteral("Shared with them in Google Drive: open it"); }
QString MeetingStripView::joinTitle() const { return QStringLiteral("Join"); }
QString MeetingStripView::joinHelp() const { return QStringLiteral("Open the meeting's video call"); }

void MeetingStripView::refresh() {
    QVariantList items;
    for (const list::MeetingStripItem& item : list::meetingStripItems(shell::openLoopsForMeeting(model_, meeting_)))
        items.append(QVariantMap{{QStringLiteral("id"), item.id},
                                 {QStringLiteral("symbol"), item.symbol},
                                 {QStringLiteral("text"), item.text},
                                 {QStringLiteral("sea"), item.sea}});
    const std::vector<DriveFile> files = meetings::sharedFiles(model_, meeting_);
    // Only the first shared file is kept; with none, file_ is empty and openFile does nothing.
    std::optional<DriveFile> file = files.empty() ? std::nullopt : std::optional(files.front());
    if (items == items_ && file == file_)
        return;
    items_ = std::move(items);
    file_ = std::move(file);
    emit changed();
}

void MeetingStripView::openFile() {
    if (file_ && !file_->link.text.isEmpty())
        openOutsideLink(file_->link);
}

void MeetingStripView::openItem(const QString& id) { list::focusLoop(model_, id); }

void MeetingStripView::join() {
    // The tests come before the dereference below, since joinURL is optional.
    if (hasJoin() && mayJoinCall(model_, meeting_))
        openLink(*meeting_.joinURL);
}

} // namespace brx
