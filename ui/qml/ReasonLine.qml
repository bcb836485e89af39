import QtQuick
import Brenvix

// Why an item is on the list, on one line in the secondary ink.
Text {
    id: root

    property real size: 13

    textFormat: Text.PlainText
    maximumLineCount: 1
    elide: Text.ElideRight
    color: Theme.inkSecondary
    font.pointSize: size * Theme.pointScale
    Accessible.role: Accessible.StaticText
    Accessible.name: StanceLines.reasonLabel(text)
}
