/*
 * Keeps two lists for the QML panel of the open meeting, attendees and shared files, along with
 * the links behind the files. setMeeting and the model's mail and file signals all end in refresh,
 * which builds both lists anew and emits changed only when one differs. The view passes back a row
 * number, and openPerson and openFile look it up in meeting_ and links_, so row order has to match
 * those.
 */
#include "panel/MeetingPeoplePanel.h"

#include "meetings/BriefLookups.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/records/DriveFile.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "people/OpenPerson.h"
#include "platform/LinkOpener.h"

#include <QVariantMap>
#include <optional>

namespace brx {

MeetingPeoplePanelView::MeetingPeoplePanelView(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), sky_(new ColumnSkyView(model, this)) {
    connect(&dayState(model_), &DayState::lastEmailsChanged, this, &MeetingPeoplePanelView::refresh);
    connect(&dayState(model_), &DayState::sharedForMeetingChanged, this, &MeetingPeoplePanelView::refresh);
}

void MeetingPeoplePanelView::setMeeting(const std::optional<Meeting>& meeting) {
    if (meeting == meeting_)
        return;
    meeting_ = meeting;
    refresh();
}

void MeetingPeoplePanelView::refresh() {
    QVariantList people;
    QVariantList files;
    // Refilled even when the lists below turn out equal, so a file whose link alone changed opens
    // at its new address without a signal.
    links_.clear();
    if (meeting_) {
        for (const Meeting::Attendee& attendee : meeting_->attendees) {
            const QString who = attendee.name.isEmpty() ? attendee.email : attendee.name;
            // Attendees without a mail line still get a row, with line empty; skipping one would
            // make openPerson open the wrong person.
            people.append(QVariantMap{
                {QStringLiteral("name"), who},
                {QStringLiteral("line"), meetings::lastEmailLine(model_, attendee).value_or(QString())},
                {QStringLiteral("help"), QStringLiteral("Everything with ") + firstName(attendee.name, attendee.email)},
            });
        }
        for (const DriveFile& file : meetings::sharedFiles(model_, *meeting_)) {
            links_.push_back(file.link);
            files.append(QVariantMap{{QStringLiteral("text"),
                                      file.name + QStringLiteral(" · ") + DriveFile::kindLabel(file.mimeType)}});
        }
    }
    if (people == people_ && files == files_)
        return;
    people_ = std::move(people);
    files_ = std::move(files);
    emit changed();
}

void MeetingPeoplePanelView::openPerson(int index) {
    if (!meeting_ || index < 0 || std::size_t(index) >= meeting_->attendees.size())
        return;
    const Meeting::Attendee& attendee = meeting_->attendees[std::size_t(index)];
    Person person;
    person.name = attendee.name.isEmpty() ? attendee.email : attendee.name;
    person.email = attendee.email;
    // The qualifier is needed: inside the class, plain openPerson names this method.
    brx::openPerson(model_, person);
}

void MeetingPeoplePanelView::openFile(int index) {
    if (index >= 0 && std::size_t(index) < links_.size())
        openLink(links_[std::size_t(index)]);
}

} // namespace brx
