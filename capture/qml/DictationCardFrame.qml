import QtQuick
import Brenvix

// The frame of a dictation card: the floating card chrome, `cardWidth`
// wide, that tells its view when the pointer is over it and runs its
// countdown bar along the bottom edge (full while the pointer is over the
// card, shrinking to its middle while the time runs out).
//   DictationCardFrame { card: <a card view>; cardWidth: 340; dark: ...; opaque: ...; <content> }
Item {
    id: root
    required property var card
    property real cardWidth: 340
    // The sky behind the card is dusk or night (CardChrome).
    required property bool dark
    property alias opaque: chrome.opaque
    // The words' colours on the card's tint.
    readonly property color ink: chrome.ink
    readonly property color soft: Qt.rgba(ink.r, ink.g, ink.b, 0.7)
    default property alias content: body.data

    property real remaining: 1

    implicitWidth: chrome.implicitWidth
    implicitHeight: chrome.implicitHeight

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

    // It comes on screen 10 higher and clear, and moves into place once its
    // first frame is drawn: the card's spring, or a quick ease under
    // reduced motion.
    Connections {
        target: root.card.arrived ? null : root.Window.window
        function onFrameSwapped() { Qt.callLater(root.card.appeared) }
    }
    readonly property int arrivalMs: CardChromeLook.arrivalMs(Appearance.reduceMotion)
    readonly property int arrivalEasing: Appearance.reduceMotion ? Easing.InOutQuad : Easing.OutCubic

    Item {
        id: moving
        width: chrome.implicitWidth
        height: chrome.implicitHeight
        opacity: root.card.arrived ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: root.arrivalMs; easing.type: root.arrivalEasing } }
        transform: Translate {
            y: root.card.arrived ? 0 : -10
            Behavior on y { NumberAnimation { duration: root.arrivalMs; easing.type: root.arrivalEasing } }
        }

        CardChrome {
            id: chrome
            dark: root.dark
            cardWidth: root.cardWidth
            padding: 18

            Item {
                id: body
                width: parent.width
                height: childrenRect.height
            }
        }

        // The card itself, where the pointer counts as over it.
        Item {
            x: chrome.card.x
            y: chrome.card.y
            width: chrome.card.width
            height: chrome.card.height
            HoverHandler {
                onHoveredChanged: root.card.setHovering(hovered)
            }
        }

        Rectangle {
            x: chrome.card.x + (chrome.card.width - width) / 2
            y: chrome.card.y + chrome.card.height - 6 - height
            width: (chrome.card.width - 36) * root.remaining
            height: 2
            radius: 1
            color: root.ink
            opacity: 0.35
        }
    }
}
