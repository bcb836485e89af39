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
    // Whether the sheet and the line may come up: a host made as one of
    // them comes up is made with it off, then on, so that they come in as
    // they would have had the host been there before.
    property bool shown: true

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
    FirstNeedFile {
        id: sheetPlace
        anchors.fill: parent
        needed: root.shown && root.view.sheetShown
        file: Qt.resolvedUrl("DoneForTodaySheetPlace.qml")
        values: ({ view: root.view, backdrops: root.backdrops, shown: sheetPlace.shown })
    }

    FirstNeedFile {
        id: linePlace
        anchors.fill: parent
        needed: root.shown && root.view.lineShown
        file: Qt.resolvedUrl("DayClosedLinePlace.qml")
        values: ({ view: root.view, shown: linePlace.shown })
    }
}
