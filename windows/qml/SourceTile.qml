import QtQuick
import QtQuick.Templates as T
import Brenvix

// A place on the places page: its symbol in a badge, its title over what it
// brings, and a mark that says whether it is picked. Clicking toggles it.
T.AbstractButton {
    id: root

    property string symbol
    property string title
    property string detail
    property bool selected: false
    property string help
    // The places page's sizes and distances.
    property var layout

    readonly property color sea: Paper.sea

    hoverEnabled: true
    implicitHeight: label.implicitHeight + 2 * layout.tilePad
    Accessible.role: Accessible.CheckBox
    Accessible.name: title + ", " + detail
    Accessible.checkable: true
    Accessible.checked: selected
    KitToolTip {
        text: root.help
        shown: root.hovered
    }
    PointingHand {}

    // Painted, so that the software renderer draws the unpicked tile's
    // half-point border on the trailing and bottom edges too.
    background: CardSurface {
        radii: [root.layout.tileRadius]
        fill: root.selected ? Qt.rgba(root.sea.r, root.sea.g, root.sea.b, root.layout.pickedFillOpacity)
                            : Theme.hoverWash
        borderWidth: root.selected || root.visualFocus ? root.layout.pickedEdge : root.layout.edge
        border: root.selected || root.visualFocus
                    ? Qt.rgba(root.sea.r, root.sea.g, root.sea.b, root.layout.pickedEdgeOpacity)
                    : Theme.hairline
        Behavior on fill {
            ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
        }
    }

    contentItem: Item {
        implicitHeight: label.implicitHeight
        Row {
            id: label
            x: root.layout.tilePad
            width: parent.width - 2 * root.layout.tilePad
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.layout.tileGap

            Rectangle {
                width: root.layout.badge
                height: width
                anchors.verticalCenter: parent.verticalCenter
                radius: root.layout.badgeRadius
                color: root.selected ? root.sea : Qt.rgba(root.sea.r, root.sea.g, root.sea.b, root.layout.washOpacity)
                // The badge turns with the tile's fill.
                Behavior on color {
                    ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
                }
                Text {
                    anchors.centerIn: parent
                    text: Kit.glyph(root.symbol)
                    textFormat: Text.PlainText
                    color: root.selected ? Theme.cardSurface : root.sea
                    font.pixelSize: root.layout.symbolSize
                    font.weight: Font.DemiBold
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: label.width - root.layout.badge - mark.width - 2 * label.spacing
                spacing: root.layout.lineGap
                Text {
                    width: parent.width
                    text: root.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Paper.ink
                    font.pixelSize: root.layout.titleSize
                    font.weight: Font.DemiBold
                }
                Text {
                    width: parent.width
                    text: root.detail
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.inkSecondary
                    font.pixelSize: Theme.captionSize
                }
            }
            Text {
                id: mark
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph(root.selected ? root.layout.pickedMark : root.layout.mark)
                textFormat: Text.PlainText
                color: root.selected ? root.sea : Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b,
                                                          root.layout.markOffOpacity)
                font.pixelSize: root.layout.markSize
            }
        }
    }
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
}
