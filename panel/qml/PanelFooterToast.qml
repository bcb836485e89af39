import QtQuick
import Brenvix

// The toast in the panel's footer bar (PanelFooter.qml), from the bar's
// model; it fades in as its place first shows it.
ToastView {
    id: toastView
    required property PanelFooterModel footer
    // The loader that holds it, and the bar's slot it lies in.
    required property FirstNeedLoader place
    required property Item slot

    maxWidth: toastView.slot.width
    opacity: toastView.place.shown ? 1 : 0
    shown: toastView.place.shown
    text: toastView.footer ? toastView.footer.toastText : ""
    undoable: toastView.footer !== null && toastView.footer.toastUndoable
    undoTitle: toastView.footer ? toastView.footer.undoTitle : ""
    offerTitle: toastView.footer ? toastView.footer.offerTitle : ""
    offerHelp: toastView.footer ? toastView.footer.offerHelp : ""
    onUndo: toastView.footer.undo()
    onAccept: toastView.footer.acceptOffer()
    Behavior on opacity { PanelAnimation {} }
    Component.onCompleted: {
        // The bar's own form of the toast, where the view has one.
        if ("inBar" in toastView)
            toastView.inBar = true
        if ("needsAttention" in toastView)
            toastView.needsAttention = Qt.binding(() => toastView.footer !== null && toastView.footer.toastNeedsAttention)
    }
}
