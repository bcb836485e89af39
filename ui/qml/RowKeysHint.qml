import QtQuick
import Brenvix

// The hint strip under a list: what the keys do on the left, the Escape key
// cap and the word for leaving on the right.
Item {
    id: root

    property string text
    property string back

    implicitWidth: hint.implicitWidth + escapeKeys.implicitWidth + look.spacing + 2 * look.padX
    implicitHeight: Math.max(hint.implicitHeight, escapeKeys.implicitHeight) + 2 * look.padY

    RowKeysHintLook {
        id: look
    }
    Text {
        id: hint
        anchors.left: parent.left
        anchors.leftMargin: look.padX
        anchors.right: escapeKeys.left
        anchors.rightMargin: look.spacing
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Paper.inkSoft
        font.pointSize: look.fontSize * Theme.pointScale
    }
    Row {
        id: escapeKeys
        anchors.right: parent.right
        anchors.rightMargin: look.padX
        anchors.verticalCenter: parent.verticalCenter
        spacing: look.keySpacing
        KeyHint {
            anchors.verticalCenter: parent.verticalCenter
            key: look.escapeKey
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.back
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: look.fontSize * Theme.pointScale
        }
    }
}
