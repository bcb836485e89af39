import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// One place of the connect page: its symbol on a tinted square, its title
// over a line of detail, and at its end the Connected label or the one
// action that connects it; under the Gmail row "Other ways to connect",
// under the agents row the note of the last hook set-up.
Column {
    id: root
    required property ConnectRowView row

    spacing: 6

    Rectangle {
        width: root.width
        height: line.height + 2 * root.row.padding
        radius: root.row.radius
        color: Theme.hoverWash

        Item {
            id: line
            x: root.row.padding
            y: root.row.padding
            width: parent.width - 2 * root.row.padding
            height: Math.max(icon.height, texts.implicitHeight, trailing.height)

            Rectangle {
                id: icon
                width: root.row.symbolBox
                height: root.row.symbolBox
                radius: root.row.symbolRadius
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.13)
                Text {
                    anchors.centerIn: parent
                    text: Kit.glyph(root.row.symbol)
                    textFormat: Text.PlainText
                    color: Paper.sea
                    font.pointSize: Theme.textSize(root.row.symbolType, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.DemiBold
                }
            }
            Column {
                id: texts
                x: icon.width + root.row.spacing
                width: line.width - x - 8 - trailing.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: root.row.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.primary
                    font.pointSize: Theme.textSize(root.row.titleType, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Text {
                    width: parent.width
                    text: root.row.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.secondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }
            Item {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: shown ? shown.implicitWidth : 0
                height: shown ? shown.implicitHeight : 0
                property Item shown: root.row.trailing === "connected" ? connected
                                   : root.row.trailing === "button" ? (root.row.buttonPrimary ? primaryButton : softButton)
                                   : root.row.trailing === "agents" ? agentButtons
                                   : root.row.trailing === "switch" ? headsUp : null

                Text {
                    id: connected
                    anchors.right: parent.right
                    visible: trailing.shown === connected
                    text: Kit.glyph("checkmark.circle.fill") + " " + root.row.connectedTitle
                    textFormat: Text.PlainText
                    color: Paper.seaglassInk
                    font.pointSize: Theme.textSize(root.row.connectedType, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                PrimaryButton {
                    id: primaryButton
                    anchors.right: parent.right
                    visible: trailing.shown === primaryButton
                    text: root.row.buttonTitle
                    help: root.row.buttonHelp
                    tint: Paper.sea
                    enabled: root.row.buttonEnabled
                    onClicked: root.row.press()
                }
                SoftButton {
                    id: softButton
                    anchors.right: parent.right
                    visible: trailing.shown === softButton
                    text: root.row.buttonTitle
                    help: root.row.buttonHelp
                    tint: Paper.sea
                    enabled: root.row.buttonEnabled
                    onClicked: root.row.press()
                }
                Row {
                    id: agentButtons
                    anchors.right: parent.right
                    visible: trailing.shown === agentButtons
                    spacing: 6
                    Repeater {
                        model: root.row.agents
                        delegate: Item {
                            required property var modelData
                            implicitWidth: modelData.setUp ? done.implicitWidth : add.implicitWidth
                            implicitHeight: modelData.setUp ? done.implicitHeight : add.implicitHeight
                            width: implicitWidth
                            height: implicitHeight
                            Text {
                                id: done
                                visible: modelData.setUp
                                anchors.verticalCenter: parent.verticalCenter
                                text: Kit.glyph("checkmark.circle.fill") + " " + modelData.name
                                textFormat: Text.PlainText
                                color: Paper.seaglassInk
                                font.pointSize: Theme.textSize(root.row.agentType, Theme.typeSize) * Theme.pointScale
                                font.weight: Font.DemiBold
                            }
                            SoftButton {
                                id: add
                                visible: !modelData.setUp
                                enabled: modelData.enabled
                                text: modelData.name
                                help: modelData.help
                                tint: Paper.sea
                                onClicked: root.row.pressAgent(modelData.source)
                            }
                        }
                    }
                }
                C.Switch {
                    id: headsUp
                    anchors.right: parent.right
                    visible: trailing.shown === headsUp
                    padding: 0
                    checked: root.row.switchOn
                    Accessible.name: root.row.title
                    KitToolTip {
                        text: root.row.switchHelp
                        shown: headsUp.hovered
                    }
                    indicator: Rectangle {
                        KitLook {
                            id: toggleLook
                            style: KitLook.Toggle
                            selected: headsUp.checked
                        }
                        implicitWidth: toggleLook.width
                        implicitHeight: toggleLook.height
                        radius: height / 2
                        color: toggleLook.fill
                        Rectangle {
                            x: headsUp.checked ? parent.width - width - toggleLook.paddingX : toggleLook.paddingX
                            y: toggleLook.paddingY
                            width: parent.height - 2 * toggleLook.paddingY
                            height: width
                            radius: width / 2
                            color: toggleLook.ink
                        }
                    }
                    contentItem: Item {}
                    onToggled: {
                        root.row.setSwitch(checked)
                        // The model decides: the switch shows its value again.
                        checked = Qt.binding(() => root.row.switchOn)
                    }
                }
            }
        }
    }

    QuietButton {
        anchors.right: parent.right
        visible: root.row.otherWays
        text: root.row.otherWaysTitle
        help: root.row.otherWaysHelp
        titleSize: Theme.captionSize
        onClicked: root.row.pressOtherWays()
    }

    AgentSetupNoteLabel {
        width: root.width
        visible: root.row.note !== ""
        note: root.row.noteView
    }
}
