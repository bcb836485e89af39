import QtQuick
import Brenvix

// The shadow under a pane beside the list, kept outside the pane: laid
// with `anchors.fill` on the pane it falls from.
GlassShadow {
    anchors.margins: -reach
    cornerRadius: CardKit.paneRadius
    shadowOpacity: CardKit.paneShadow.a
    shadowRadius: CardKit.paneShadowRadius
    shadowY: CardKit.paneShadowY
}
