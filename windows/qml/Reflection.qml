import QtQuick
import Brenvix

// The user's last choice echoed back in a sentence: a sparkle beside the
// text on a rounded seaglass tint, read out as one element.
Rectangle {
    id: root
    property string text

    implicitWidth: 320
    implicitHeight: Math.max(sparkle.implicitHeight + 1, line.implicitHeight) + 24
    radius: 14
    color: Qt.rgba(Paper.seaglass.r, Paper.seaglass.g, Paper.seaglass.b, 0.09)

    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    Text {
        id: sparkle
        x: 12
        y: 13
        text: Kit.glyph("sparkles")
        textFormat: Text.PlainText
        // Deepened on light paper, where the plain colour is too faint to see.
        color: Paper.dark ? Paper.seaglass : Qt.darker(Paper.seaglass, 1.7)
        font.pointSize: Theme.textSize(Theme.Footnote, Theme.typeSize) * Theme.pointScale
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    Text {
        id: line
        x: sparkle.x + sparkle.implicitWidth + 10
        y: 12
        width: root.width - x - 12
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, Theme.primary.a * 0.85)
        font.pointSize: Theme.textSize(Theme.Body, Theme.typeSize) * Theme.pointScale
        Accessible.ignored: true
    }
}
