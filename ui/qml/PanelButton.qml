import QtQuick
import Brenvix

// A button of the item panel: a capsule in one of four kinds (quiet, tint,
// primary, chosen) and three sizes.
CapsuleButton {
    body: CapsuleLook.Panel
}
