import QtQuick
import Brenvix

// An inline text button drawn as a link.
KitButton {
    kitStyle: KitLook.Link
}
