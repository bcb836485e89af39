import QtQuick
import Brenvix

// The stance row under a card's draft, with the swap that fits: "Hold
// instead" or "Say yes instead". Fades in and out as the row comes and goes;
// after a swap the line settles into its new words with the theme's change
// motion (a 0.3 s spring, the 0.15 s ease under reduced motion).
Item {
    id: root

    // A DraftStanceView of the card.
    required property QtObject stance

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight
    visible: opacity > 0
    enabled: stance.shown
    opacity: stance.shown ? 1 : 0
    Behavior on opacity {
        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    }

    Row {
        id: row
        x: 2
        spacing: 6
        move: Transition {
            NumberAnimation { properties: "x"; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }

        // The stance; a swap cross-fades the old words into the new.
        Item {
            id: line
            objectName: "StanceWords"
            // The words shown, those they replaced, and how far the change
            // has come (1: the new words alone).
            readonly property string words: root.stance.text
            property string shownWords
            property bool shownCommits: false
            property string before
            property bool beforeCommits: false
            property real change: 1

            anchors.verticalCenter: parent.verticalCenter
            width: current.implicitWidth
            height: current.implicitHeight
            Component.onCompleted: {
                shownWords = words || ""
                shownCommits = root.stance ? root.stance.commits : false
            }
            onWordsChanged: {
                if (words === shownWords)
                    return
                // The first words show at once; the row's own fade brings
                // them in.
                const first = shownWords === ""
                before = shownWords
                beforeCommits = shownCommits
                shownWords = words
                shownCommits = root.stance.commits
                if (first)
                    return
                changing.restart()
            }

            NumberAnimation {
                id: changing
                target: line
                property: "change"
                from: 0
                to: 1
                duration: Theme.changeDuration
                easing.type: Theme.changeEasing
            }
            StanceLine {
                id: leaving
                visible: line.change < 1 && line.before !== ""
                opacity: 1 - line.change
                stance: line.before
                commits: line.beforeCommits
                size: 13
                Accessible.ignored: true
            }
            StanceLine {
                id: current
                opacity: line.change
                stance: line.shownWords
                commits: root.stance.commits
                size: 13
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: opacity > 0
            opacity: root.stance.hasSwap ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
            text: StanceLines.dot
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: 13 * Theme.pointScale
            Accessible.ignored: true
        }
        Text {
            id: swap
            anchors.verticalCenter: parent.verticalCenter
            visible: opacity > 0
            enabled: root.stance.hasSwap
            opacity: root.stance.hasSwap ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
            text: root.stance.swapTitle
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: 13 * Theme.pointScale
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.description: root.stance.swapHelp
            Accessible.onPressAction: if (root.stance.shown) swap.press()
            KitToolTip {
                text: root.stance.swapHelp
                shown: swapHover.hovered
                delay: Theme.toolTipDelay
            }

            // The underline: solid, in the soft ink at half strength.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                y: parent.baselineOffset + 2
                height: 1
                color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.5)
            }
            HoverHandler {
                id: swapHover
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                enabled: root.stance.shown && root.stance.hasSwap
                onTapped: swap.press()
            }

            function press() {
                if (root.stance.offersHold)
                    root.stance.holdInstead()
                else
                    root.stance.sayYesInstead()
            }
        }
    }
}
