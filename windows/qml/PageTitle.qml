import QtQuick
import Brenvix

// A page's title: 28 points, semibold, in the rounded face, in the ink of
// what it lies on (the sky's in the glass look).
Text {
    required property PageLookView look
    textFormat: Text.PlainText
    color: look.headerInk
    font.family: Theme.glassFont(Theme.PageTitle, Font.DemiBold, Theme.Rounded).family
    font.pointSize: look.titleSize * Theme.pointScale
    font.weight: Font.DemiBold
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
