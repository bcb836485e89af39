import QtQuick
import Brenvix

// The list as a pane of its own while `on`; off, it is left as it is.
//   ListPane { on: panel.listPaneOn; PanelMainArea { anchors.fill: parent } }
PanelSurfaceFrame {
    surface: PanelSurfaceLook.ListPane
}
