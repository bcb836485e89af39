import QtQuick
import Brenvix

// A page's title in the simple first run: the serif display face, wrapping
// over as many lines as it needs, in the page's ink.
Text {
    property string title

    text: title
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: Theme.primary
    // The serif display face at 27.
    font.family: "serif"
    font.pointSize: 27 * Theme.pointScale
    font.weight: Font.DemiBold
    Accessible.role: Accessible.Heading
    Accessible.name: title
}
