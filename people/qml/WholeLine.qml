import QtQuick
import Brenvix

// The fullest of several wordings that fits: the line keeps the height of
// its first wording cut to two lines and draws the first wording that fits
// whole there, else the last one cut to two lines. The wordings are shown
// as plain text.
//   WholeLine { lines: [fullest, ..., shortest]; font.pointSize: ...; color: ... }
Item {
    id: root

    property var lines: []
    property alias font: label.font
    property alias color: label.color
    property alias topPadding: label.topPadding

    implicitHeight: label.topPadding + fit.height
    // One element: what it says, not its words again as a child.
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    WholeLineFit {
        id: fit
        lines: root.lines
        font: label.font
        width: root.width
    }
    Text {
        id: label
        width: root.width
        text: fit.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: Theme.primary
        Accessible.ignored: true
    }
}
