import QtQuick
import Brenvix

// The filled button: the label in the card surface colour on a capsule of
// the tint; a press dims it and shrinks it a little.
KitButton {
    kitStyle: KitLook.Primary
}
