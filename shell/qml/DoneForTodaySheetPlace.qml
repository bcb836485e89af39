import QtQuick
import Brenvix

// The "Done for today?" sheet as its host shows it: at the top centre,
// coming in while `shown` on the view's spring, or under reduce motion in a
// short ease. Made from its file by the host when the sheet first comes up.
Item {
    id: fading
    required property DoneForTodayView view
    // The window's layers under the sheet, bottom first, that it frosts.
    property var backdrops: []
    property bool shown: false

    // The ease of reduce motion; the spring moves and fades the sheet
    // itself, which is drawn until it has gone.
    opacity: shown || fading.view.sheetSprings ? 1 : 0
    Behavior on opacity {
        enabled: !fading.view.sheetSprings
        NumberAnimation { duration: fading.view.sheetFadeMs; easing.type: Easing.InOutQuad }
    }
    DoneForTodaySheet {
        id: sheet
        view: fading.view
        backdrops: fading.backdrops
        anchors.horizontalCenter: parent.horizontalCenter
        // It slides from the bottom edge: out of sight it stands its whole
        // height (and the room above it) below its place.
        y: fading.view.layout.sheetTop + (fading.shown || !fading.view.sheetSlides ? 0 : fading.view.layout.sheetTop + height)
        height: implicitHeight
        objectName: "doneForTodaySheet"
        opacity: fading.shown ? 1 : 0
        // Shown at once, so it can take the keyboard before it has faded in.
        visible: fading.shown || (opacity > 0 && fading.opacity > 0)
        enabled: fading.shown
        // On the spring, or under reduce motion in a short ease.
        Behavior on opacity {
            enabled: fading.view.sheetSprings
            SpringAnimation {
                spring: fading.view.sheetSpring.spring
                damping: fading.view.sheetSpring.damping
                epsilon: fading.view.sheetSpring.epsilon
            }
        }
        Behavior on y {
            enabled: fading.view.sheetSprings
            SpringAnimation {
                spring: fading.view.sheetSpring.spring
                damping: fading.view.sheetSpring.damping
                epsilon: fading.view.sheetSpring.epsilon
            }
        }

        // The sheet takes the keyboard whenever it comes up.
        onVisibleChanged: if (visible) forceActiveFocus()
        Component.onCompleted: if (visible) forceActiveFocus()
    }
}
