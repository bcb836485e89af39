import QtQuick
import Brenvix

// A section's heading on the voice typing page: small, semibold and soft,
// inset at the sides, read as a heading.
Text {
    property real inset: 4
    leftPadding: inset
    rightPadding: inset
    textFormat: Text.PlainText
    color: Paper.inkSoft
    font.pointSize: 12 * Theme.pointScale
    font.weight: Font.DemiBold
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
