import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Brenvix

// The row of a card being sent: within the undo window a ring and "Sending
// to Ana in 5s" counting down each second, and Undo; after it a spinner and
// "Sending…".
RowLayout {
    id: root

    property LoopCardView card: null
    // The row's name as the card gives it.
    property string row

    spacing: sending.spacing

    ReplyRowView {
        id: sending
        card: root.card
        row: ReplyRowView.Sending
    }

    C.BusyIndicator {
        visible: !sending.counting
        running: visible
        implicitWidth: 14
        implicitHeight: 14
        padding: 0
        Layout.alignment: Qt.AlignVCenter
    }
    Text {
        objectName: "sendingText"
        visible: !sending.counting
        Layout.alignment: Qt.AlignVCenter
        text: sending.sendingText
        textFormat: Text.PlainText
        color: Paper.inkSoft
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    RowLayout {
        visible: sending.counting
        spacing: 8
        Layout.alignment: Qt.AlignVCenter
        CountdownRing {
            fraction: sending.fraction
            size: 16
            Layout.alignment: Qt.AlignVCenter
        }
        // Its seconds count down: each new figure comes down into place.
        ChangingText {
            objectName: "countdownText"
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: implicitWidth
            text: sending.countdownText
            countsDown: true
            color: Paper.inkSoft
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
    Item { Layout.fillWidth: true }
    QuietButton {
        objectName: "undo"
        visible: sending.counting
        Layout.alignment: Qt.AlignVCenter
        text: sending.undoTitle
        help: sending.undoHelp
        tint: Paper.sea
        onClicked: sending.press("undo")
    }
}
