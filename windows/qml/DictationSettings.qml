import QtQuick
import Brenvix

// The voice typing rows of the General tab. Everything comes from `rows`; a
// switch flipped shows what the model holds afterwards.
Column {
    id: root
    property SettingsView view
    // Made here unless given (the gallery and the tests give their own).
    property DictationSettingsView rows: DictationSettingsView { view: root.view }
    readonly property var texts: rows.texts

    spacing: rows.gap

    component Caption: Text {
        width: root.width
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }

    ModelSwitch {
        width: root.width
        title: root.texts.dictation
        help: root.texts.dictationHelp
        on: root.rows.dictationOn
        onFlipped: on => root.rows.setSwitch("dictation", on)
    }
    Caption {
        visible: text !== ""
        text: root.rows.status
    }
    LinkButton {
        visible: text !== ""
        text: root.rows.statusButton
        onClicked: root.rows.setUp()
    }
    ModelSwitch {
        visible: root.rows.dictationOn
        width: root.width
        title: root.texts.avoidsBluetooth
        help: root.texts.avoidsBluetoothHelp
        on: root.rows.avoidsBluetooth
        onFlipped: on => root.rows.setSwitch("avoidsBluetooth", on)
    }
    ModelSwitch {
        visible: root.rows.dictationOn
        width: root.width
        title: root.texts.learnsFixes
        help: root.texts.learnsFixesHelp
        on: root.rows.learnsFixes
        onFlipped: on => root.rows.setSwitch("learnsFixes", on)
    }
    LinkButton {
        visible: root.rows.licencesShown
        text: root.texts.licences
        onClicked: root.rows.openLicences()
    }
    ModelSwitch {
        visible: root.rows.callNotesShown
        width: root.width
        title: root.texts.meetingNotes
        help: root.texts.meetingNotesHelp
        on: root.rows.meetingNotes
        onFlipped: on => root.rows.setSwitch("meetingNotes", on)
    }
    Caption {
        visible: text !== ""
        text: root.rows.callNotesNote
    }
    Row {
        visible: root.rows.historyShown
        spacing: root.rows.gap
        LinkButton {
            anchors.verticalCenter: parent.verticalCenter
            text: root.texts.copyLast
            onClicked: root.rows.copyLast()
        }
        LinkButton {
            anchors.verticalCenter: parent.verticalCenter
            text: root.texts.clearRecent
            onClicked: root.rows.clearRecent()
        }
    }
}
