import QtQuick
import Brenvix

// One option in a list of choices: as wide as offered, a rounded row with
// a sea border when selected. The caller gives it the width of the list.
KitButton {
    kitStyle: KitLook.Choice
}
