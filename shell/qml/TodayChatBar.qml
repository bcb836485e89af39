import QtQuick
import QtQuick.Templates as T
import Brenvix

// The bar under the item that opens the chat about today: its label and
// the title of today's chat it carries on.
T.AbstractButton {
    id: root

    required property var places
    readonly property var looks: places.looks

    hoverEnabled: true
    implicitHeight: looks.barHeight
    implicitWidth: row.implicitWidth + 2 * looks.barPadding
    padding: 0
    Accessible.name: places.barAccessible
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    KitToolTip {
        text: root.places.barHelp
        shown: root.hovered
    }
    background: Item {
        GlassSurface {
            anchors.fill: parent
            visible: !root.hovered
            kind: GlassSurface.Row
            radius: height / 2
        }
        GlassSurface {
            anchors.fill: parent
            visible: root.hovered
            kind: GlassSurface.RowHover
            radius: height / 2
        }
    }
    contentItem: Item {
        Row {
            id: row
            x: root.looks.barPadding
            width: parent.width - 2 * root.looks.barPadding
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.looks.barSpacing
            Text {
                id: symbol
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph("text.bubble")
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: Theme.glyphSize(root.looks.barSymbolGlyph, Theme.typeSize) * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: root.places.barLabel
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font: Theme.glassFont(root.looks.barLabelType, Font.Medium, -1, Theme.typeSize)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                width: Math.max(0, row.width - symbol.width - label.width - 2 * row.spacing - root.looks.barSpacing)
                horizontalAlignment: Text.AlignRight
                text: root.places.barContinues
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Paper.inkFaint
                font: Theme.glassFont(root.looks.barTitleType, -1, -1, Theme.typeSize)
            }
        }
    }
    onClicked: places.openToday()
}
