import QtQuick
import Brenvix

// The survey's host over the main window's glass look: the sheet while the
// survey is up, at the top and centred, coming in and leaving with a fade
// and a slide from the bottom edge (a fade alone under reduced motion).
// Only the sheet takes clicks.
Item {
    id: root
    required property SurveyHostView host
    // Whether the sheet may come in: a host made as a survey comes up is
    // made with it off, then on, so that the sheet comes in as it would
    // have had the host been there before.
    property bool shown: true
    readonly property bool up: shown && host.shown

    Binding {
        target: root.host
        property: "reduceMotion"
        value: Appearance.reduceMotion
    }

    // The sheet's view comes from its file when the survey first comes up,
    // so that the window's first frame does not load it; a survey that
    // comes up while the last one is still leaving moves the same view on
    // to its fresh sheet.
    Loader {
        id: sheet
        objectName: "surveySheetPlace"
        readonly property SurveySheet shownSheet: root.host.sheet
        function follow() {
            if (!shownSheet)
                source = ""
            else if (!item)
                setSource("../../windows/qml/SurveySheetView.qml", { sheet: shownSheet })
        }
        onShownSheetChanged: follow()
        Component.onCompleted: follow()
        Binding {
            target: sheet.item
            when: sheet.item !== null && sheet.shownSheet !== null
            property: "sheet"
            value: sheet.shownSheet
        }
        width: Math.min(implicitWidth, root.width - 2 * root.host.sideMargin)
        anchors.horizontalCenter: parent.horizontalCenter
        // Placed out of sight below before it comes in, so that it slides up.
        y: root.up || !root.host.slides ? root.host.top : root.height
        opacity: root.up && status === Loader.Ready ? 1 : 0
        visible: opacity > 0
        enabled: root.up
        Behavior on opacity { NumberAnimation { duration: root.host.moveMs; easing.type: root.host.moveEasing } }
        Behavior on y { NumberAnimation { duration: root.host.moveMs; easing.type: root.host.moveEasing } }
    }
}
