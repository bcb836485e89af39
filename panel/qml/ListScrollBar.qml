import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The list area's scroll bar: shown as needed while the area has
// indicators. Read from its file the first time the area has them, so that
// a list that never shows one makes none.
C.ScrollBar {
    property PanelListAreaModel area: null
    policy: area && area.indicators ? C.ScrollBar.AsNeeded : C.ScrollBar.AlwaysOff
}
