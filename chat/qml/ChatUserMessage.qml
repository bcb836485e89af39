import QtQuick
import Brenvix

// The user's question: plain text in a tinted bubble at the trailing edge,
// never nearer than 40 points to the leading edge; read as "You: " and the
// question.
Item {
    id: root

    property string text
    property string spokenPrefix

    implicitHeight: bubble.height
    Accessible.role: Accessible.StaticText
    Accessible.name: spokenPrefix + text

    Rectangle {
        id: bubble
        anchors.right: parent.right
        width: Math.min(words.implicitWidth, root.width - ChatLook.mineInset - 2 * ChatLook.bubbleSide)
               + 2 * ChatLook.bubbleSide
        height: words.height + 2 * ChatLook.bubbleVertical
        radius: ChatLook.bubbleRadius
        color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, ChatLook.mineOpacity)
        TextEdit {
            id: words
            x: ChatLook.bubbleSide
            y: ChatLook.bubbleVertical
            width: parent.width - 2 * ChatLook.bubbleSide
            text: root.text
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: Paper.ink
            selectionColor: Paper.seaWash
            selectedTextColor: Paper.ink
            font.pointSize: Theme.textSize(ChatLook.bodyType, Theme.typeSize) * Theme.pointScale
            Accessible.ignored: true
        }
    }
}
