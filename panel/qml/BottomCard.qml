import QtQuick
import Brenvix

// The card at the bottom of the panel: inside the list's pane with a divider
// across its top; alone, a glass card in the glass look, else as it is.
//   BottomCard { inPane: panel.listPaneOn; PanelListBottom { width: parent.width } }
PanelSurfaceFrame {
    surface: PanelSurfaceLook.BottomCard
}
