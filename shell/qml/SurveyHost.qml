import QtQuick
import Brenvix

// The survey's host over the main window's glass look: the sheet while the
// survey is up, at the top and centred, fading in and out. Only the sheet
// takes clicks.
Item {
    id: root
    required property SurveyHostView host

    Loader {
        id: sheet
        active: root.host.shown
        width: Math.min(implicitWidth, root.width - 2 * 16)
        anchors.horizontalCenter: parent.horizontalCenter
        y: 70
        opacity: root.host.shown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        sourceComponent: SurveySheetView {
            sheet: root.host.sheet
        }
    }
}
