import QtQuick
import Brenvix

// A state of the empty list: a title, its line, a faint extra line, the
// clear days' pill and an optional button, centred.
Item {
    id: root
    property var row
    property Item list
    implicitHeight: column.implicitHeight + 28

    Column {
        id: column
        y: 16
        width: root.width
        spacing: 6

        Text {
            visible: text !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.row ? root.row.title : ""
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: 15 * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            visible: text !== ""
            x: 16
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.row ? root.row.detail : ""
            textFormat: Text.PlainText
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        Text {
            visible: text !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.row ? root.row.faint : ""
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        Item {
            visible: root.row ? root.row.pill !== "" : false
            width: parent.width
            height: visible ? pill.implicitHeight + 4 : 0
            BrenvixPill {
                id: pill
                y: 4
                anchors.horizontalCenter: parent.horizontalCenter
                size: root.list ? root.list.sections.metrics.pill : ({})
                text: root.row ? root.row.pill : ""
            }
        }
        Item {
            visible: root.row ? root.row.button !== "" : false
            width: parent.width
            height: visible ? button.implicitHeight + 4 : 0
            PrimaryButton {
                id: button
                y: 4
                anchors.horizontalCenter: parent.horizontalCenter
                tint: Paper.sea
                text: root.row ? root.row.button : ""
                help: !root.row ? "" : root.row.buttonEnabled ? root.row.help : root.row.disabledBecause
                enabled: root.row ? root.row.buttonEnabled : false
                onClicked: root.list.sections.press(root.row.key)
            }
        }
    }
}
