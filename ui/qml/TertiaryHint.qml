import QtQuick
import Brenvix

// A faint placeholder laid over an empty field ("Not set"); clicks pass
// through to the field and it is not read out. Takes no room when not shown.
Text {
    property bool shown: true

    visible: shown
    text: ""
    textFormat: Text.PlainText
    color: Theme.tertiary
    font.pointSize: Theme.bodySize * Theme.pointScale
    Accessible.ignored: true
}
