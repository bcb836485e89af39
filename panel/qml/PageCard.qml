import QtQuick
import Brenvix

// A page that replaces the list: while `on`, a glass card in the glass look;
// else as it is.
//   PageCard { on: pages.pageCard; Loader { anchors.fill: parent } }
PanelSurfaceFrame {
    surface: PanelSurfaceLook.PageCard
}
