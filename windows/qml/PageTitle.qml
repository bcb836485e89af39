import QtQuick
import Brenvix

// A page's title: 28 points, semibold, in the rounded face, in the ink of
// what it lies on (the sky's in the glass look).
Text {
    required property PageLookView look
    textFormat: Text.PlainText
    color: look.headerInk
    font.family: Theme.glassFont(14, Font.DemiBold, 1).family
    font.pointSize: look.titleSize * Theme.pointScale
    font.weight: Font.DemiBold
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
