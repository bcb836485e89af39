import QtQuick
import Brenvix

// The toast over the foot of the panel's list (PanelListArea.qml), from the
// list area's model: it slides in from under the list's foot and out again,
// and its place follows the list's height without motion.
Item {
    id: root
    required property PanelListAreaModel area
    // The loader that holds it, and the list's faded frame it stands over.
    required property FirstNeedLoader place
    required property Item over

    ToastView {
        property real slide: root.place.shown ? 0 : height + root.area.toastBottom
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.over.y + root.over.height - height - root.area.toastBottom + slide
        maxWidth: Math.max(0, root.width - 24)
        opacity: root.place.shown ? 1 : 0
        shown: root.place.shown
        visible: opacity > 0
        enabled: root.place.shown
        text: root.area.toastText
        undoable: root.area.toastUndoable
        needsAttention: root.area.toastNeedsAttention
        undoTitle: root.area.undoTitle
        offerTitle: root.area.offerTitle
        offerHelp: root.area.offerHelp
        onUndo: root.area.undo()
        onAccept: root.area.acceptOffer()
        Behavior on slide { PanelAnimation {} }
        Behavior on opacity { PanelAnimation {} }
    }
}
