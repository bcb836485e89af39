/*
 * Drives the pane of a meeting that is over. refresh() matches the model's cards to the meeting
 * and hands them to the to-do and recap views, and it runs at construction, on card or clock
 * changes and when setMeeting brings new details. The offer is not stored: offerCase() works it
 * out from the model and recorder whenever it is asked, and both button actions check it again
 * before acting.
 */
#include "windows/pages/NotebookEnded.h"

#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "windows/pages/MeetingsList.h"
#include "windows/pages/VoiceDictation.h"

#include <QLocale>
#include <optional>

namespace brx::windows {

EndedOffer endedOffer(bool canStartNotes, bool notesPreview, bool notesOn) {
    // Being able to start wins over the other two flags. With (false, true, false) the result is
    // turnOn; with (false, true, true) it is none, as notes are already on.
    if (canStartNotes)
        return EndedOffer::start;
    if (notesPreview && !notesOn)
        return EndedOffer::turnOn;
    return EndedOffer::none;
}

QString endedAtWords(Timestamp end, const Calendar& calendar) {
    return QStringLiteral("Ended ") + timeOfDayText(end, QLocale(), calendar.timeZone);
}

MeetingEndedPane::MeetingEndedPane(AppModel& model, MeetingRecorder& recorder, EndedMeeting meeting,
                                     QObject* parent, Dictation* dictation)
    : QObject(parent), model_(model), recorder_(recorder), dictation_(dictation ? *dictation : Dictation::shared()),
      meeting_(std::move(meeting)), toDo_(new NotebookToDoView(model, this)), recap_(new RecapActionsView(model, this)),
      frame_(new NotebookFrame(this)) {
    frame_->setTitle(meeting_.title);
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::loopsChanged, this, &MeetingEndedPane::refresh);
    connect(&core, &CoreState::shownNowChanged, this, &MeetingEndedPane::refresh);
    // Meetings, settings and the recorder affect only the offer and its help text here, so these
    // signals skip the card matching and just make the views read again.
    connect(&core, &CoreState::meetingsChanged, this, &MeetingEndedPane::changed);
    connect(&core, &CoreState::prefsChanged, this, &MeetingEndedPane::changed);
    connect(&recorder_, &MeetingRecorder::stateChanged, this, &MeetingEndedPane::changed);
    refresh();
}

void MeetingEndedPane::setMeeting(const EndedMeeting& meeting) {
    // Only newer details of the same meeting are taken; another id or an equal copy leaves the
    // pane as it is.
    if (meeting.id() != meeting_.id() || meeting == meeting_)
        return;
    meeting_ = meeting;
    frame_->setTitle(meeting_.title);
    refresh();
}

void MeetingEndedPane::refresh() {
    const MeetingCards cards = recapAndPromises(meeting_, coreState(model_).loops(),
                                                coreState(model_).exactNow, Calendar::current());
    // The child views and the frame are filled before changed goes out, so whoever reacts to it
    // finds them up to date.
    toDo_->show(cards.promises, cards.owed);
    recap_->show(cards.recap);
    frame_->setMeta(meta());
    emit changed();
}

std::optional<QString> MeetingEndedPane::meta() const {
    // Without a start there is no range to show, so only the end is given, as in "Ended 3:30 PM".
    const QString when = meeting_.start
                             ? meetingTimeLine(*meeting_.start, meeting_.end, coreState(model_).exactNow)
                             : endedAtWords(meeting_.end);
    return metaLine({when, attendeeNamesLine(meeting_.people)});
}

EndedOffer MeetingEndedPane::offerCase() const {
    return endedOffer(canStartTakingNotes(model_, recorder_), meetingNotesPreview(model_),
                      coreState(model_).prefs().meetingNotes);
}

QString MeetingEndedPane::offer() const {
    switch (offerCase()) {
    case EndedOffer::start: return QStringLiteral("start");
    case EndedOffer::turnOn: return QStringLiteral("turnOn");
    case EndedOffer::none: return {};
    }
    return {};
}

QString MeetingEndedPane::startNotesHelp() const {
    // The help is about the meeting that meetingForNotes picks from the calendar for the current
    // time, not the ended meeting_. startNotes() makes the same choice, so the two must stay in
    // step.
    return notesForMeetingHelp(meetingForNotes(calendarMeetings(model_), coreState(model_).exactNow));
}

void MeetingEndedPane::startNotes() {
    if (offerCase() != EndedOffer::start)
        return;
    startTakingNotes(model_, recorder_, meetingForNotes(calendarMeetings(model_), coreState(model_).exactNow),
                     dictation_);
}

void MeetingEndedPane::turnOnNotes() {
    // A press that arrives after the offer has changed is dropped.
    if (offerCase() != EndedOffer::turnOn)
        return;
    turnOnMeetingNotes(model_, dictation_);
    // Makes the views read the offer again once notes have been asked for.
    emit changed();
}

} // namespace brx::windows
