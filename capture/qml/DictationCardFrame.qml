import QtQuick
import Brenvix

// The frame of a dictation card: a card that tells its view when the pointer is over it, and runs its countdown bar
// along the bottom edge (full while the pointer is over the card, shrinking
// to its middle while the time runs out).
//   DictationCardFrame { card: <a card view>; cardWidth: 340; <content> }
Item {
    id: root
    required property var card
    property real cardWidth: 340
    default property alias content: body.data

    property real remaining: 1

    implicitWidth: cardWidth + 32
    implicitHeight: frame.height + 16

    function restart() {
        drain.stop()
        refill.stop()
        if (root.card.counting) {
            root.remaining = 1
            drain.start()
        } else {
            refill.start()
        }
    }

    readonly property int run: card.countdownRun
    onRunChanged: restart()
    Component.onCompleted: restart()

    NumberAnimation { id: drain; target: root; property: "remaining"; to: 0; duration: root.card.countdownMs }
    NumberAnimation { id: refill; target: root; property: "remaining"; to: 1; duration: 250; easing.type: Easing.OutCubic }

    Rectangle {
        id: frame
        x: 16
        y: 4
        width: root.cardWidth
        height: body.childrenRect.height + 36
        radius: 18
        color: Paper.card
        border.color: Paper.rule
        border.width: 1

        HoverHandler {
            onHoveredChanged: root.card.setHovering(hovered)
        }

        Item {
            id: body
            x: 18
            y: 18
            width: parent.width - 36
            height: childrenRect.height
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 6
            width: (parent.width - 36) * root.remaining
            height: 2
            radius: 1
            color: Paper.ink
            opacity: 0.35
        }
    }
}
