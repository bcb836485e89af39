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
    font: Theme.font(8)
    Accessible.role: Accessible.Heading
    Accessible.name: title
}
