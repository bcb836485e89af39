import QtQuick
import Brenvix

// One source mark: the source's logo, or the symbol of the connector or
// source when it has none. `mark` comes from the origin line's values.
Item {
    id: root

    property var mark: ({})

    implicitWidth: 12
    implicitHeight: 12
    Accessible.ignored: true

    SourceLogo {
        anchors.centerIn: parent
        visible: (root.mark.logo || "") !== ""
        size: 12
        asset: root.mark.logo || ""
        ink: root.mark.ink || false
    }
    Text {
        anchors.centerIn: parent
        visible: (root.mark.logo || "") === ""
        text: Kit.glyph(root.mark.symbol || "")
        textFormat: Text.PlainText
        color: Paper.inkSoft
        font.pointSize: 10 * Theme.pointScale
        font.weight: Font.Medium
    }
}
