import QtQuick
import Brenvix

// Placeholder of the people of one meeting; made with the meeting.
ViewPlaceholder {
    view: "MeetingPeoplePanel"
    property string meetingTitle
}
