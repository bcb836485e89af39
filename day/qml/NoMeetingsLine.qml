import QtQuick
import Brenvix

// The line where the day's meetings would be: the caller's words for a day
// without them, "Reading your calendar…", or that the calendar could not be
// read, with the way to the account settings when Google is failing.
Column {
    id: root

    property NoMeetingsLineView view

    spacing: view.spacing

    Text {
        width: Math.min(implicitWidth, root.width)
        text: root.view.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    LinkButton {
        objectName: "noMeetingsFix"
        visible: root.view.fix
        text: root.view.fixTitle
        help: root.view.fixHelp
        onClicked: root.view.openAccountsSettings()
    }
}
