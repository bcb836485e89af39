import QtQuick
import Brenvix

// A section heading inside a notebook page.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: Paper.ink
    font: Theme.glassFont(Theme.Message, Font.DemiBold, -1, Theme.typeSize)
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
