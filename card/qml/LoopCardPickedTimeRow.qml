import QtQuick
import QtQuick.Layouts
import Brenvix

// The proposed-time row of a mail card: the time the other person picked
// or proposed, then the buttons that book it, the countdown with its Undo,
// or the booking under way; once booked, the time booked.
RowLayout {
    id: root

    property LoopCardView card: null

    visible: pickedRow.shown
    spacing: pickedRow.spacing

    PickedTimeRowView {
        id: pickedRow
        card: root.card
    }

    Text {
        id: glyph
        Layout.alignment: Qt.AlignTop
        text: Kit.glyph(pickedRow.symbol)
        textFormat: Text.PlainText
        color: pickedRow.seaLabel ? Paper.sea : Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    Text {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        text: pickedRow.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: pickedRow.labelLines
        elide: Text.ElideRight
        color: pickedRow.seaLabel ? Paper.sea : Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    // The countdown: each new figure of its seconds comes down into place.
    ChangingText {
        objectName: "pickedTimeCountdown"
        visible: pickedRow.status !== ""
        Layout.alignment: Qt.AlignVCenter
        Layout.preferredWidth: implicitWidth
        text: pickedRow.status
        countsDown: true
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    Repeater {
        model: pickedRow.buttons
        QuietButton {
            required property var modelData
            Layout.alignment: Qt.AlignVCenter
            // Kept at its own size: a title is never squeezed.
            Layout.minimumWidth: implicitWidth
            text: modelData.title
            help: modelData.help
            onClicked: pickedRow.press(modelData.id)
        }
    }
}
