import QtQuick
import Brenvix

// Over the main window's content: the "Done for today?" sheet at the top
// centre while it is up, else after a close the closed-day line in the
// bottom trailing corner. The offer is tried by the view while this is on
// screen.
Item {
    id: root

    property DoneForTodayView view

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
            DoneForTodaySheet {
                id: sheet
                view: root.view
                anchors.horizontalCenter: parent.horizontalCenter
                y: root.view.layout.sheetTop + (sheetPlace.shown || !root.view.sheetSlides ? 0 : root.view.layout.slideDistance)
                height: implicitHeight
                objectName: "doneForTodaySheet"
                opacity: sheetPlace.shown ? 1 : 0
                // Shown at once, so it can take the keyboard before it has faded in.
                visible: sheetPlace.shown || opacity > 0
                Behavior on opacity { NumberAnimation { duration: root.view.sheetFadeMs; easing.type: Easing.InOutQuad } }
                Behavior on y { NumberAnimation { duration: root.view.sheetFadeMs; easing.type: Easing.OutCubic } }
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
