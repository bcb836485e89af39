import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Window
import Brenvix

// The Advanced tab's server reading preview: its header, the "Connect…" row,
// the line of what the last connect or disconnect said, and one row per
// mailbox the service reads with its status and "Disconnect". Drawn only
// while `section.shown`; the list is kept current while this is on screen.
Column {
    id: root
    property SettingsView view: null
    property ServerReadingSection section: ServerReadingSection { view: root.view }

    visible: section.shown
    spacing: section.gap

    // The list is kept current only while the tab is on screen: made, in a
    // window that is shown.
    readonly property bool onScreen: Window.window === null || Window.window.visible
    Component.onCompleted: if (onScreen) section.startWatching()
    Component.onDestruction: section.stopWatching()
    onOnScreenChanged: onScreen ? section.startWatching() : section.stopWatching()

    component Caption: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }

    Text {
        text: root.section.header
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
        font.bold: true
    }
    Caption {
        width: root.width
        text: root.section.headerHelp
    }

    Item {
        width: root.width
        height: Math.max(connectLabel.implicitHeight, connectButton.implicitHeight)
        Text {
            id: connectLabel
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - connectButton.width - root.section.gap
            text: root.section.connectLabel
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }
        KitButton {
            id: connectButton
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.section.connectTitle
            help: root.section.connectHelp
            onClicked: root.section.startConnecting()
        }
    }
    Caption {
        visible: text !== ""
        width: root.width
        text: root.section.message
    }

    Repeater {
        model: root.section.inboxes
        delegate: Item {
            id: inbox
            required property string key
            required property string title
            required property string detail
            width: root.width
            height: Math.max(lines.implicitHeight, disconnectButton.implicitHeight)

            Column {
                id: lines
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - disconnectButton.width - root.section.gap
                spacing: 1 // the address over its status
                Text {
                    width: parent.width
                    // The service's address, verbatim.
                    text: inbox.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.primary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
                Caption {
                    width: parent.width
                    text: inbox.detail
                }
            }
            KitButton {
                id: disconnectButton
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.section.disconnectTitle
                onClicked: root.section.disconnectInbox(inbox.key)
            }
        }
    }
}
