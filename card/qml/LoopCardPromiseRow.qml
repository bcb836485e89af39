import QtQuick
import QtQuick.Layouts
import Brenvix

// The row of a promise: the line that a fix is ready to review, the
// buttons (Done or the pull request, write to the person, open it where it
// lives, send the invitation, draft the update, file the issue), the Later
// menu and the promise's extras, and one caption of what happens without
// the user. While the row shows, the card keeps its Linear teams at hand.
ColumnLayout {
    id: root

    property LoopCardView card: null
    property string row

    readonly property var choices: card ? card.choices : null

    spacing: promiseRow.noteSpacing

    PromiseRowView {
        id: promiseRow
        card: root.card
        row: PromiseRowView.Promise
    }

    Component.onCompleted: if (root.choices) root.choices.promiseRowShown = true
    Component.onDestruction: if (root.choices) root.choices.promiseRowShown = false

    Row {
        visible: promiseRow.readyLine !== ""
        Layout.fillWidth: true
        spacing: 5
        Text {
            id: readyGlyph
            text: Kit.glyph(promiseRow.readySymbol)
            textFormat: Text.PlainText
            color: Paper.sea
            font.pointSize: promiseRow.readySize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width - readyGlyph.width - parent.spacing
            text: promiseRow.readyLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.sea
            font.pointSize: promiseRow.readySize * Theme.pointScale
            font.weight: Font.DemiBold
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: promiseRow.spacing

        Repeater {
            model: promiseRow.lead
            LoopCardRowButton {
                required property var modelData
                Layout.alignment: Qt.AlignVCenter
                // Kept at its own size: a title is never squeezed.
                Layout.minimumWidth: implicitWidth
                button: modelData
                rowView: promiseRow
            }
        }
        LoopCardLater {
            visible: promiseRow.laterMenu && root.choices !== null
            Layout.alignment: Qt.AlignVCenter
            choices: root.choices
        }
        // The extras, with their spacer of at least 4 points.
        Item {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: extras.implicitWidth + promiseRow.minSpacer
            implicitHeight: extras.implicitHeight
            CardExtras {
                id: extras
                width: Math.max(0, parent.width - promiseRow.minSpacer)
                x: parent.width - implicitWidth
                anchors.verticalCenter: parent.verticalCenter
                extras: promiseRow.promiseExtras
                onTriggered: (title, choice) => promiseRow.runExtra(title, choice)
            }
        }
    }

    Text {
        visible: promiseRow.caption !== ""
        Layout.fillWidth: true
        text: promiseRow.caption
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.inkSecondary
        font.pointSize: promiseRow.captionSize * Theme.pointScale
    }
}
