import QtQuick
import Brenvix

// A line of the panel's footer bar (PanelFooter.qml, PanelFooterAgents.qml):
// caption size, secondary ink, one line cut at its end.
Text {
    textFormat: Text.PlainText
    maximumLineCount: 1
    elide: Text.ElideRight
    color: Theme.secondary
    font.pointSize: Theme.captionSize * Theme.pointScale
}
