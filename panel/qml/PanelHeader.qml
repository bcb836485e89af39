import QtQuick
import Brenvix

// The panel's header: the horizon header with the panel's words, and in the
// tray's drop-down (classic look) the button that opens the main window in
// its top-trailing corner.
Item {
    id: root
    required property PanelViewModel panel

    implicitHeight: horizon.implicitHeight

    HorizonHeader {
        id: horizon
        width: root.width
        header: root.panel.header
    }

    WindowButton {
        visible: root.panel.windowButton
        button: root.panel.windowButtonModel
        x: root.width - width - button.margin
        y: button.margin
    }
}
