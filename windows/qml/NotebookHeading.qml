import QtQuick
import Brenvix

// A section heading inside a notebook page.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: Paper.ink
    font.pointSize: 14.5 * Theme.pointScale
    font.weight: Font.DemiBold
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
