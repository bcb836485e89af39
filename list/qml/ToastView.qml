import QtQuick
import Brenvix

// The toast: the short notice of what an action did, on a pill at the foot
// of a list, with its Undo and the one step it offers.
//   ToastView { text: ...; undoable: ...; onUndo: ... }
Rectangle {
    id: root

    property string text
    property bool undoable: false
    property string undoTitle
    // The offer's button; none when empty.
    property string offerTitle
    property string offerHelp
    // The widest the pill may grow.
    property real maxWidth: 400
    signal undo()
    signal accept()

    implicitWidth: Math.min(row.implicitWidth + 32, maxWidth)
    implicitHeight: row.implicitHeight + 16
    radius: height / 2
    // Opaque: the toast stands over the list's cards.
    color: Theme.windowPaper
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: Theme.raisedFill
        border.color: Theme.hairline
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 12
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.maxWidth - 32 - (undoButton.visible ? undoButton.width + 12 : 0)
                                           - (offerButton.visible ? offerButton.width + 12 : 0))
            text: root.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Paper.ink
            font.pointSize: 13 * Theme.pointScale
        }
        QuietButton {
            id: offerButton
            anchors.verticalCenter: parent.verticalCenter
            visible: root.offerTitle !== ""
            text: root.offerTitle
            help: root.offerHelp
            tint: Paper.sea
            onClicked: root.accept()
        }
        QuietButton {
            id: undoButton
            anchors.verticalCenter: parent.verticalCenter
            visible: root.undoable
            text: root.undoTitle
            onClicked: root.undo()
        }
    }
}
