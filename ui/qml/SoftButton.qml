import QtQuick
import Brenvix

// The soft button: the label in the tint on a faint wash of it.
KitButton {
    kitStyle: KitLook.Soft
}
