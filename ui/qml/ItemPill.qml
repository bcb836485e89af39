import QtQuick
import Brenvix

// A button of the item panel's action row: a quiet or chosen panel button
// in a bar, the glass word look (active when chosen) on the page.
CapsuleButton {
    property bool chosen: false

    body: CapsuleLook.Pill
    active: chosen
}
