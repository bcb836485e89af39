import QtQuick
import Brenvix

// A section's heading on a page beside the glass view.
Text {
    textFormat: Text.PlainText
    color: Paper.inkSoft
    font: Theme.glassFont(GlassKit.headingType, Font.DemiBold, -1, Theme.typeSize)
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
