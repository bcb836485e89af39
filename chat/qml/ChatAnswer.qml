import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// An answer: its text (or the dots while nothing is written yet) in a
// bubble at the leading edge, the waiting line while it is written, the
// items it cites as chips and the failure line.
Column {
    id: root

    property ChatPaneModel pane
    // The answer's blocks (a list model); null for none.
    property var answer: null
    property bool dots
    property string waiting
    property var chips: []
    property bool errorShown
    property string errorSymbol
    property bool errorSoft
    property string errorSentence
    property string errorButton
    property string errorHelp
    property int errorAction

    readonly property bool written: !!root.answer && root.answer.count > 0
    readonly property real room: width - ChatLook.answerInset
    spacing: 6

    Rectangle {
        id: bubble
        visible: root.written || root.dots
        width: root.written ? Math.min(root.room, Math.ceil(answerText.naturalWidth) + 2 * ChatLook.bubbleSide)
                             : dotsRow.implicitWidth + 2 * ChatLook.bubbleSide
        height: (root.written ? answerText.implicitHeight : dotsRow.height) + 2 * ChatLook.bubbleVertical
        radius: ChatLook.bubbleRadius
        color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, ChatLook.answerOpacity)
        ChatAnswerText {
            id: answerText
            visible: root.written
            x: ChatLook.bubbleSide
            y: ChatLook.bubbleVertical
            width: parent.width - 2 * ChatLook.bubbleSide
            blocks: root.answer
            pane: root.pane
        }
        ChatTypingDots {
            id: dotsRow
            spokenName: root.pane ? root.pane.dotsName : ""
            visible: !root.written && root.dots
            x: ChatLook.bubbleSide
            y: ChatLook.bubbleVertical
        }
    }
    // The waiting line fades in and out; the last line stays while it goes.
    Row {
        id: waitingRow
        property string line
        readonly property bool wanted: root.waiting !== ""
        Component.onCompleted: line = root.waiting
        Connections {
            target: root
            function onWaitingChanged() {
                if (root.waiting !== "")
                    waitingRow.line = root.waiting;
            }
        }
        opacity: wanted ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: waitingRow.line
        C.BusyIndicator {
            width: 14
            height: 14
            padding: 0
            anchors.verticalCenter: parent.verticalCenter
            running: parent.visible
        }
        Text {
            width: Math.min(implicitWidth, root.room - 20)
            text: waitingRow.line
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Paper.inkSoft
            font.pointSize: Theme.textSize(ChatLook.smallType, Theme.typeSize) * Theme.pointScale
            Accessible.ignored: true
        }
    }
    Flow {
        visible: root.chips.length > 0
        width: root.room
        spacing: 5
        // By count, so that a chip stays while its values change (its
        // title arriving, "Copied its id" coming and going).
        Repeater {
            model: root.chips.length
            delegate: CitationChip {
                required property int index
                chip: root.chips[index]
                pane: root.pane
            }
        }
    }
    ChatErrorLine {
        visible: root.errorShown
        width: root.room
        pane: root.pane
        symbol: root.errorSymbol
        soft: root.errorSoft
        sentence: root.errorSentence
        button: root.errorButton
        help: root.errorHelp
        action: root.errorAction
    }
}
