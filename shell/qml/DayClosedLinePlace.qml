import QtQuick
import Brenvix

// The closed-day line as its host shows it: in the bottom trailing corner,
// fading in while `shown`. Made from its file by the host when the line
// first comes up.
Item {
    id: place
    required property DoneForTodayView view
    property bool shown: false

    DayClosedLine {
        view: place.view
        anchors.right: parent.right
        anchors.rightMargin: place.view.layout.lineTrailing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: place.view.layout.lineBottom
        opacity: place.shown ? 1 : 0
        visible: opacity > 0
        enabled: place.shown
        Behavior on opacity { NumberAnimation { duration: place.view.lineFadeMs; easing.type: Easing.InOutQuad } }
    }
}
