import QtQuick
import Brenvix

// The panel's footer bar: the status element, a gap, and the tools.
// Still missing: its contents; until they come it takes no room.
Item {
    id: root
    property PanelFooterModel footer: null
    implicitHeight: 0
}
