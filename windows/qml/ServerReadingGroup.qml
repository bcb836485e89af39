import QtQuick
import QtQuick.Controls.Basic as C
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

    // The header carries what the preview is for as its tool tip.
    Text {
        text: root.section.header
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
        font.bold: true
        Accessible.role: Accessible.Heading
        Accessible.name: text
        Accessible.description: root.section.headerHelp
        HoverHandler { id: headerHover }
        PlainToolTip {
            visible: headerHover.hovered
            delay: Theme.toolTipDelay
            text: root.section.headerHelp
        }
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
            height: Math.max(lines.implicitHeight, buttons.implicitHeight)

            Column {
                id: lines
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - buttons.width - root.section.gap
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
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: root.section.gap
                KitButton {
                    visible: root.section.differencesOffered.indexOf(inbox.key) >= 0
                    text: root.section.differencesTitle
                    help: root.section.differencesHelp
                    onClicked: root.section.showDifferences(inbox.key)
                }
                KitButton {
                    text: root.section.disconnectTitle
                    onClicked: root.section.disconnectInbox(inbox.key)
                }
            }
        }
    }

    // This week's differences of one mailbox, once the service answered.
    C.Popup {
        id: sheet
        anchors.centerIn: parent
        visible: root.section.differencesOpen
        modal: true
        padding: root.section.sheetPadding
        width: root.section.sheetWidth
        closePolicy: C.Popup.CloseOnEscape
        onClosed: root.section.closeDifferences()
        background: Rectangle {
            color: Paper.panelOpaqueSurface
            radius: 10
            border.width: 1
            border.color: Theme.hairline
        }
        contentItem: Column {
            spacing: 12
            Keys.onReturnPressed: root.section.closeDifferences()
            Keys.onEnterPressed: root.section.closeDifferences()
            Component.onCompleted: forceActiveFocus()
            Text {
                width: parent.width
                text: root.section.differencesAddress
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.primary
                font.pointSize: Theme.bodySize * Theme.pointScale
                font.bold: true
            }
            Caption {
                visible: text !== ""
                width: parent.width
                text: root.section.differencesNote
            }
            ListView {
                visible: root.section.differencesNote === ""
                width: parent.width
                height: Math.max(root.section.sheetListHeight, Math.min(contentHeight, 2 * root.section.sheetListHeight))
                clip: true
                model: root.section.differences
                delegate: Column {
                    id: difference
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    spacing: 2
                    topPadding: 2
                    bottomPadding: 2
                    Item {
                        width: parent.width
                        height: Math.max(cardTitle.implicitHeight, gmailLink.implicitHeight)
                        Text {
                            id: cardTitle
                            anchors.left: parent.left
                            anchors.right: gmailLink.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: difference.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Theme.primary
                            font.pointSize: Theme.bodySize * Theme.pointScale
                        }
                        LinkButton {
                            id: gmailLink
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: difference.modelData.gmailShown
                            width: visible ? implicitWidth : 0
                            titleSize: Theme.captionSize
                            text: root.section.openInGmailTitle
                            onClicked: root.section.openInGmail(difference.index)
                        }
                    }
                    Caption {
                        width: parent.width
                        text: difference.modelData.detail
                    }
                    TextEdit {
                        width: parent.width
                        readOnly: true
                        selectByMouse: true
                        text: difference.modelData.threadId
                        textFormat: TextEdit.PlainText
                        color: Theme.tertiary
                        font.family: "monospace"
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                }
            }
            Item {
                width: parent.width
                height: done.implicitHeight
                PrimaryButton {
                    id: done
                    anchors.right: parent.right
                    text: root.section.doneTitle
                    onClicked: root.section.closeDifferences()
                }
            }
        }
    }
}
