import QtQuick
import Brenvix

// One of the palette's surfaces (list, panel, message, tray) for the run's
// appearance: clear for the list and the panel in the glass look, so that
// the glass shows through; opaque under reduced transparency.
Rectangle {
    id: root
    property int surface: PaperFillLook.Panel

    color: look.fill

    PaperFillLook {
        id: look
        surface: root.surface
        glassSea: Environment.glassSea
        dark: Appearance.dark
        reduceTransparency: Appearance.reduceTransparency
    }
}
