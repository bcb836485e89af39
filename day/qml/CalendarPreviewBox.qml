import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// What the hold and move previews draw: on a faint rounded wash, every row
// from the leading edge, either a spinner with its words, or the found time
// (symbol, time, the words under it) or the line of a failure or of no free
// time, then the buttons. Every text, choice and number comes from the view.
Rectangle {
    id: root

    property CalendarPreviewView view
    // Whether it draws: while the preview is the card's; a caller that fades
    // it out holds it, with its last rows, until the fade ends.
    property bool showing: view !== null && view.shown

    visible: view !== null && showing
    implicitWidth: column.implicitWidth + 2 * (view ? view.insetX : 0)
    implicitHeight: visible ? column.implicitHeight + 2 * view.insetY : 0
    radius: view ? view.radius : 0
    color: Theme.hoverWash

    Accessible.role: Accessible.Grouping
    Accessible.name: view ? view.spoken : ""

    Column {
        id: column
        x: root.view ? root.view.insetX : 0
        y: root.view ? root.view.insetY : 0
        width: root.width - 2 * x
        spacing: root.view ? root.view.rowSpacing : 0

        // The calendar is being read or written.
        Row {
            visible: root.view !== null && root.view.busy
            spacing: root.view ? root.view.busySpacing : 0
            C.BusyIndicator {
                running: parent.visible
                implicitWidth: root.view ? root.view.spinnerSize : 0
                implicitHeight: implicitWidth
                padding: 0
                anchors.verticalCenter: parent.verticalCenter
                // Its dots in the secondary ink, seen in every look.
                palette.dark: Theme.inkSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.view ? root.view.message : ""
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }

        // The time found: its symbol, its label and what it does.
        Row {
            visible: root.view !== null && !root.view.busy && root.view.symbol !== ""
            width: parent.width
            spacing: root.view ? root.view.labelSpacing : 0
            Text {
                id: symbol
                text: root.view ? Kit.glyph(root.view.symbol) : ""
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: Theme.font(Theme.LabelStrongFont).pointSize
                Accessible.ignored: true
            }
            Column {
                width: parent.width - symbol.width - parent.spacing
                spacing: root.view ? root.view.titleSpacing : 0
                Text {
                    width: parent.width
                    text: root.view ? root.view.when : ""
                    textFormat: Text.PlainText
                    color: Theme.primary
                    // The strong label font, whose digits are of one width.
                    font.pointSize: Theme.font(Theme.LabelStrongFont).pointSize
                    font.weight: Theme.font(Theme.LabelStrongFont).weight
                }
                Text {
                    width: parent.width
                    text: root.view ? root.view.detail : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }
        }

        // A failure, or no free time.
        Text {
            visible: root.view !== null && !root.view.busy && root.view.message !== ""
            width: parent.width
            text: root.view ? root.view.message : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.view && root.view.coral ? Paper.coral : Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }

        Row {
            visible: buttons.count > 0
            spacing: root.view ? root.view.buttonSpacing : 0
            Repeater {
                id: buttons
                model: root.view ? root.view.buttons : []
                KitButton {
                    required property var modelData
                    kitStyle: modelData.soft ? KitLook.Soft : KitLook.Quiet
                    tint: modelData.sea ? Paper.sea : undefined
                    text: modelData.title
                    help: modelData.tooltip
                    onClicked: root.view.press(modelData.action)
                }
            }
        }
    }
}
