import QtQuick
import Brenvix

// A page that replaces the list: a glass card in the glass look, else as it
// is.
//   PageCard { glassSea: pages.cardLook; Loader { anchors.fill: parent } }
PanelSurfaceFrame {
    surface: PanelSurfaceLook.PageCard
}
