import QtQuick
import Brenvix

// Over the main window's content: the "Done for today?" sheet at the top
// centre while it is up, else after a close the closed-day line in the
// bottom trailing corner. The offer is tried by the view while this is on
// screen.
Item {
    id: root

    property DoneForTodayView view
    // The window's layers under the host, bottom first, that the sheet
    // frosts.
    property var backdrops: []

    Binding {
        target: root.view
        property: "active"
        value: root.visible
    }
    Binding {
        target: root.view
        property: "reduceMotion"
        value: Appearance.reduceMotion
    }

    // The sheet and the line are made when they first come up.
    FirstNeedLoader {
        id: sheetPlace
        anchors.fill: parent
        needed: root.view.sheetShown
        sourceComponent: Item {
            id: fading
            // The ease of reduce motion; the spring moves the sheet itself.
            opacity: sheetPlace.shown ? 1 : 0
            Behavior on opacity {
                enabled: !root.view.sheetSprings
                NumberAnimation { duration: root.view.sheetFadeMs; easing.type: Easing.InOutQuad }
            }
            DoneForTodaySheet {
                id: sheet
                view: root.view
                backdrops: root.backdrops
                anchors.horizontalCenter: parent.horizontalCenter
                y: root.view.layout.sheetTop + (sheetPlace.shown || !root.view.sheetSlides ? 0 : root.view.layout.slideDistance)
                height: implicitHeight
                objectName: "doneForTodaySheet"
                opacity: sheetPlace.shown ? 1 : 0
                // Shown at once, so it can take the keyboard before it has faded in.
                visible: sheetPlace.shown || (opacity > 0 && fading.opacity > 0)
                // On the spring, or under reduce motion in a short ease.
                Behavior on opacity {
                    enabled: root.view.sheetSprings
                    SpringAnimation {
                        spring: root.view.sheetSpring.spring
                        damping: root.view.sheetSpring.damping
                        epsilon: root.view.sheetSpring.epsilon
                    }
                }
                Behavior on y {
                    enabled: root.view.sheetSprings
                    SpringAnimation {
                        spring: root.view.sheetSpring.spring
                        damping: root.view.sheetSpring.damping
                        epsilon: root.view.sheetSpring.epsilon
                    }
                }

                // The sheet takes the keyboard whenever it comes up.
                onVisibleChanged: if (visible) forceActiveFocus()
                Component.onCompleted: if (visible) forceActiveFocus()
            }
        }
    }

    FirstNeedLoader {
        id: linePlace
        anchors.fill: parent
        needed: root.view.lineShown
        sourceComponent: Item {
            DayClosedLine {
                view: root.view
                anchors.right: parent.right
                anchors.rightMargin: root.view.layout.lineTrailing
                anchors.bottom: parent.bottom
                anchors.bottomMargin: root.view.layout.lineBottom
                opacity: linePlace.shown ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: root.view.lineFadeMs; easing.type: Easing.InOutQuad } }
            }
        }
    }
}
