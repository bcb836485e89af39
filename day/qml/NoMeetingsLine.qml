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
    // Made while Google is failing.
    Loader {
        active: root.view.fix
        visible: active
        sourceComponent: LinkButton {
            objectName: "noMeetingsFix"
            text: root.view.fixTitle
            help: root.view.fixHelp
            onClicked: root.view.openAccountsSettings()
        }
    }
}
