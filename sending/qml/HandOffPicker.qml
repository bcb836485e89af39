import QtQuick
import Brenvix

// The "Hand it to" picker of an item, in the list or in the item panel: the
// header with Cancel (Escape too), then one chip per person to hand it to
// and what the caller adds after them.
Item {
    id: root

    property HandOffPickerView view
    // Drawn after the person chips, in their flow: the coding agents the
    // item can go to, when the caller offers them.
    property Component trailing: null
    // Whether it draws: while the picker is open; a caller that fades it out
    // holds it, with the people it offered, until the fade ends.
    property bool showing: root.view !== null && root.view.shown

    visible: root.view !== null && showing
    implicitHeight: visible ? column.implicitHeight + 2 * root.view.padding : 0

    Rectangle {
        anchors.fill: parent
        radius: root.view ? root.view.radius : 0
        color: Theme.hoverWash
    }
    Column {
        id: column
        x: root.view ? root.view.padding : 0
        y: x
        width: root.width - 2 * x
        spacing: root.view ? root.view.spacing : 0
        Item {
            width: column.width
            height: Math.max(header.implicitHeight, cancel.implicitHeight)
            Text {
                id: header
                anchors.verticalCenter: parent.verticalCenter
                text: root.view ? root.view.header : ""
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.capitalization: Font.AllUppercase
                font.letterSpacing: root.view ? root.view.headerLetterSpacing : 0
                font.pointSize: (root.view ? root.view.headerSize : 10.5) * Theme.pointScale
                font.weight: Font.DemiBold
            }
            QuietButton {
                id: cancel
                objectName: "handOffCancel"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.view ? root.view.cancelTitle : ""
                help: root.view ? root.view.cancelHelp : ""
                onClicked: root.view.cancel()
            }
        }
        Flow {
            width: column.width
            spacing: root.view ? root.view.flowSpacing : 0
            Repeater {
                model: root.view ? root.view.chips : []
                SoftButton {
                    id: chip
                    required property var modelData
                    required property int index
                    objectName: "handOffChip" + index
                    tint: Paper.paperAliasColorA
                    text: modelData.label
                    help: modelData.help
                    onClicked: root.view.choose(index)
                    // The person's initials beside the name.
                    contentItem: Row {
                        spacing: root.view.chipSpacing
                        Avatar {
                            anchors.verticalCenter: parent.verticalCenter
                            width: root.view.avatarSize
                            height: root.view.avatarSize
                            name: chip.modelData.name
                            size: root.view.avatarSize
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.label
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            color: Paper.paperAliasColorA
                            font.pointSize: root.view.chipTextSize * Theme.pointScale
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
            Loader {
                active: root.trailing !== null
                sourceComponent: root.trailing
            }
        }
    }
    Shortcut {
        sequence: "Escape"
        enabled: root.visible && root.view.shown
        onActivated: root.view.cancel()
    }
}
