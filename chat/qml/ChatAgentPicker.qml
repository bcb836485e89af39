import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Brenvix

// The agent picker: the thread's agent by logo and label; a press opens the
// list of the agents on offer with their state on this computer, and
// "Check again".
T.AbstractButton {
    id: root

    property ChatPaneModel pane

    enabled: pane !== null && !pane.running
    hoverEnabled: true
    padding: 0
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.name: pane ? pane.pickerSpoken : ""
    KitToolTip {
        text: root.pane ? root.pane.pickerHelp : ""
        shown: root.hovered && !(root.pane && root.pane.choosingAgent)
    }
    onClicked: pane.togglePicker()
    PointingHand {}

    contentItem: Row {
        id: label
        spacing: 4
        SourceLogo {
            anchors.verticalCenter: parent.verticalCenter
            size: ChatLook.chipLogo
            asset: root.pane ? root.pane.agentLogo : ""
            ink: root.pane ? root.pane.agentLogoInk : false
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.pane ? root.pane.agentLabel : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Paper.inkFaint
            font.pointSize: Theme.textSize(ChatLook.smallType, Theme.typeSize) * Theme.pointScale
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Kit.glyph("chevron.down")
            textFormat: Text.PlainText
            color: Paper.inkFaint
            font.pointSize: Theme.textSize(ChatLook.smallType, Theme.typeSize) * Theme.pointScale
        }
    }

    C.Popup {
        id: popover
        y: root.height + 4
        x: Math.min(0, root.width - width)
        width: ChatLook.pickerWidth
        padding: 6
        visible: root.visible && root.pane !== null && root.pane.choosingAgent
        closePolicy: C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutsideParent
        onClosed: if (root.pane) root.pane.choosingAgent = false
        background: Rectangle {
            radius: 12
            color: Paper.card
            border.color: Paper.rule
            border.width: 1
        }
        contentItem: Column {
            spacing: 2
            Repeater {
                model: root.pane ? root.pane.pickerRows : []
                delegate: T.AbstractButton {
                    id: row
                    required property var modelData
                    required property int index
                    width: ChatLook.pickerWidth - 12
                    enabled: modelData.selectable
                    opacity: modelData.opacity
                    padding: ChatLook.pickerRowPadding
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.spoken
                    Accessible.selected: modelData.current
                    onClicked: root.pane.pickAgent(index)
                    PointingHand {}
                    background: Rectangle {
                        radius: ChatLook.pickerRadius
                        color: row.modelData.current ? Paper.seaWash : "transparent"
                    }
                    contentItem: Row {
                        spacing: 10
                        width: row.availableWidth
                        SourceLogo {
                            anchors.verticalCenter: parent.verticalCenter
                            size: ChatLook.pickerLogo
                            asset: row.modelData.logo
                            ink: row.modelData.ink
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: row.availableWidth - ChatLook.pickerLogo - 2 * 10 - mark.width
                            spacing: 2
                            Text {
                                width: parent.width
                                text: row.modelData.name
                                textFormat: Text.PlainText
                                color: Paper.ink
                                font.pointSize: Theme.textSize(ChatLook.titleType, Theme.typeSize) * Theme.pointScale
                                font.weight: Font.Medium
                            }
                            Text {
                                width: parent.width
                                text: row.modelData.detail
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Paper.inkSoft
                                font.pointSize: Theme.textSize(ChatLook.smallType, Theme.typeSize) * Theme.pointScale
                            }
                        }
                        Text {
                            id: mark
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.current ? Kit.glyph("checkmark") : ""
                            textFormat: Text.PlainText
                            color: Paper.sea
                            font.pointSize: Theme.textSize(ChatLook.titleType, Theme.typeSize) * Theme.pointScale
                        }
                    }
                }
            }
            QuietButton {
                leftPadding: 10
                rightPadding: 10
                text: root.pane ? root.pane.checkAgainTitle : ""
                help: root.pane ? root.pane.checkAgainHelp : ""
                tint: Paper.sea
                onClicked: root.pane.checkAgents(true)
            }
        }
    }
}
