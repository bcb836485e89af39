import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A meeting's notes: a "checking" row while they are read, the notes as a
// quote once found, nothing otherwise.
Item {
    id: root

    required property MeetingNotesQuote notes

    implicitWidth: notes.reading ? reading.implicitWidth : notes.found ? quote.implicitWidth : 0
    implicitHeight: notes.reading ? reading.implicitHeight : notes.found ? quote.implicitHeight : 0

    Row {
        id: reading
        spacing: 6
        opacity: root.notes.reading ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration } }
        C.BusyIndicator {
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 12
            implicitHeight: 12
            padding: 0
            running: root.notes.reading
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.notes.readingText
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
    MessageQuote {
        id: quote
        width: root.width
        opacity: root.notes.found ? 1 : 0
        visible: opacity > 0
        enabled: root.notes.found
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration } }
        text: root.notes.text
        label: root.notes.label
        lines: root.notes.lines
    }
}
