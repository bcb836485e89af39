import QtQuick
import Brenvix

// One sentence whose strong phrases are bold; `phrases` are maps with
// "text" and "strong". The caller sets wrapping, eliding and colour.
Text {
    id: root

    property var phrases: []
    property real size: 13
    property int weight: Font.Normal
    property bool rounded: false

    text: MarkedText.sentence(phrases)
    textFormat: Text.StyledText
    font.pointSize: size * Theme.pointScale
    font.weight: weight
    // The rounded title font (ThemeFont::roundedTitle) gives the rounded face.
    font.family: rounded ? Theme.font(Theme.RoundedTitleFont).family : Qt.application.font.family
}
