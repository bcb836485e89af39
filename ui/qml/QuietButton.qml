import QtQuick
import Brenvix

// The quiet button: secondary text (or the tint) with a faint wash on hover.
KitButton {
    kitStyle: KitLook.Quiet
}
