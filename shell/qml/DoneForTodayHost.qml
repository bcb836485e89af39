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

    // The sheet and the line are made from their files when they first
    // come up, so that the window's first frame neither makes nor loads them.
    FirstNeedLoader {
        id: sheetPlace
        anchors.fill: parent
        needed: root.view.sheetShown
        Component.onCompleted: setSource("DoneForTodaySheetPlace.qml",
                                         { view: root.view, backdrops: root.backdrops, shown: sheetPlace.shown })
        Binding {
            target: sheetPlace.item
            when: sheetPlace.item !== null
            property: "shown"
            value: sheetPlace.shown
        }
    }

    FirstNeedLoader {
        id: linePlace
        anchors.fill: parent
        needed: root.view.lineShown
        Component.onCompleted: setSource("DayClosedLinePlace.qml", { view: root.view, shown: linePlace.shown })
        Binding {
            target: linePlace.item
            when: linePlace.item !== null
            property: "shown"
            value: linePlace.shown
        }
    }
}
