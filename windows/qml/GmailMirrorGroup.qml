import QtQuick
import Brenvix

// Brenvix in Gmail: the explanation, the "Connect Gmail…" row, one row per
// account the service holds a grant for, the two switches once the
// service's state is known, and the last problem. The state is read while
// this is on screen; everything comes from `section`.
Column {
    id: root
    property SettingsView view: null
    property GmailMirrorSection section: GmailMirrorSection { view: root.view }

    visible: section.shown
    spacing: section.gap

    // The settings window says whether it is on the screen (alone, in the
    // gallery, the group is).
    readonly property bool onScreen: root.view === null || root.view.shown
    Component.onCompleted: if (onScreen) section.startWatching()
    Component.onDestruction: section.stopWatching()
    onOnScreenChanged: onScreen ? section.startWatching() : section.stopWatching()

    component Caption: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    component LabelledRow: Item {
        id: labelled
        property string title
        property string line
        default property alias content: trailing.data
        width: root.width
        height: Math.max(lines.implicitHeight, trailing.implicitHeight)
        Column {
            id: lines
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - trailing.width - root.section.gap
            spacing: 1
            Text {
                width: parent.width
                text: labelled.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.primary
                font.pointSize: Theme.bodySize * Theme.pointScale
            }
            Caption {
                visible: labelled.line !== ""
                width: parent.width
                text: labelled.line
            }
        }
        Row {
            id: trailing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Text {
        text: root.section.header
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
        font.bold: true
        Accessible.role: Accessible.Heading
    }
    Caption {
        width: root.width
        text: root.section.explanation
    }
    LabelledRow {
        title: root.section.connectLabel
        KitButton {
            text: root.section.connectTitle
            help: root.section.connectHelp
            onClicked: root.section.connectGmail()
        }
    }
    Repeater {
        model: root.section.accounts
        delegate: LabelledRow {
            id: account
            required property var modelData
            // The service's address, verbatim.
            title: modelData.address
            line: modelData.line
            KitButton {
                visible: !account.modelData.canWrite
                text: root.section.reconnectTitle
                help: root.section.reconnectHelp
                onClicked: root.section.connectGmail()
            }
        }
    }
    ModelSwitch {
        visible: root.section.switchesShown
        width: root.width
        title: root.section.labelsTitle
        on: root.section.labels
        onFlipped: on => root.section.setLabels(on)
    }
    ModelSwitch {
        visible: root.section.switchesShown
        width: root.width
        title: root.section.draftsTitle
        on: root.section.drafts
        onFlipped: on => root.section.setDrafts(on)
    }
    Caption {
        visible: text !== ""
        width: root.width
        text: root.section.problem
    }
}
