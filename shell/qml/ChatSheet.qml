import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The chat pane of a scope as a sheet over the window, always in the glass
// look; Escape and the pane's close run `closeAsked`, which the place turns
// into its flag going false.
C.Popup {
    id: root

    required property var looks
    property string closeHelp
    property string scopeTitle
    // The place that presents the sheet, whose pane it shows at "sheet".
    property QtObject place: null
    signal closeAsked()

    modal: true
    closePolicy: C.Popup.CloseOnEscape
    // Centred on its parent, which the place sets to the window's content.
    anchors.centerIn: parent
    padding: 0
    width: Math.max(looks.sheetMinWidth, Math.min(looks.sheetWidth, looks.sheetMaxWidth,
                                                  parent ? parent.width - 32 : looks.sheetWidth))
    height: Math.max(looks.sheetMinHeight, Math.min(looks.sheetHeight, looks.sheetMaxHeight,
                                                    parent ? parent.height - 32 : looks.sheetHeight))
    onClosed: root.closeAsked()

    background: Item {}
    contentItem: GlassPane {
        ChatPaneSlot {
            width: root.width
            height: root.height
            place: root.place
            spot: "sheet"
            scopeTitle: root.scopeTitle
            closes: true
            closeHelp: root.closeHelp
            onCloseAsked: root.close()
        }
    }
}
