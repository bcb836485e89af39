import QtQuick
import Brenvix

// The rescue card: the dictated words once more, to copy and paste by hand.
//   DictationRescueCard { card: <DictationRescueView>; dark: <sky is dark> }
DictationCardFrame {
    id: root
    cardWidth: 340

    Column {
        width: parent.width
        spacing: 10
        Accessible.role: Accessible.Grouping

        Item {
            width: parent.width
            height: title.implicitHeight
            Text {
                id: title
                width: parent.width - close.width - 8
                text: root.card.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: root.soft
                font.pointSize: 12 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            CardCloseButton {
                id: close
                anchors.right: parent.right
                anchors.verticalCenter: title.verticalCenter
                help: root.card.closeLabel
                ink: root.ink
                onClicked: root.card.close()
            }
        }

        // At most four lines of the words show; they stay selectable.
        Item {
            width: parent.width
            height: Math.min(words.implicitHeight, 4 * wordLines.lineSpacing)
            clip: true
            TextEdit {
                id: words
                width: parent.width
                text: root.card.text
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: root.ink
                font.pointSize: 13 * Theme.pointScale
            }
            FontMetrics {
                id: wordLines
                font: words.font
            }
        }

        Row {
            spacing: 10
            Rectangle {
                width: copyText.implicitWidth + 20
                height: copyText.implicitHeight + 10
                radius: height / 2
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.12)
                Accessible.role: Accessible.Button
                Accessible.name: root.card.copyLabel
                Accessible.onPressAction: root.card.copy()
                Text {
                    id: copyText
                    anchors.centerIn: parent
                    text: Kit.glyph(root.card.copiedAgain ? "checkmark" : "doc.on.doc") + " " + root.card.copyLabel
                    textFormat: Text.PlainText
                    color: root.ink
                    font.pointSize: 12 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.card.copy()
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.card.hint
                textFormat: Text.PlainText
                color: root.soft
                font.pointSize: 12 * Theme.pointScale
            }
        }
    }
}
