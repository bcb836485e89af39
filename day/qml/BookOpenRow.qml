import QtQuick
import Brenvix

// One open item in the day book: a circle (or the source's logo), the
// person in semibold with the ask after " · " in soft ink, and the plan line
// under it. Pressing it closes the book and brings the item up in the list.
Item {
    id: root
    // The row (BookOpenRowModel).
    required property var row
    readonly property var size: row.layout
    readonly property bool logo: row.showsLogo && row.logoAsset !== ""

    implicitHeight: content.implicitHeight + 2 * size.padY
    Accessible.role: Accessible.Button
    Accessible.name: row.name + (row.ask === "" ? "" : " · " + row.ask)
    Accessible.description: row.help
    Accessible.onPressAction: row.open()

    Rectangle {
        // The wash reaches into the margin on both sides.
        x: -root.size.padX
        width: parent.width + 2 * root.size.padX
        height: parent.height
        radius: root.size.radius
        color: hover.hovered ? Theme.subtleFill : "transparent"
    }
    Row {
        id: content
        y: root.size.padY
        width: parent.width
        spacing: root.row.showsLogo ? root.size.logoSpacing : root.size.circleSpacing
        Item {
            id: mark
            width: root.logo ? root.size.logoSize : root.size.circleSize
            height: root.logo ? root.size.logoSize : root.size.circleSize
            // Without a logo the circle stands on the first line's baseline,
            // as a shape does in a line of text.
            y: root.row.showsLogo ? 0 : title.baselineOffset - height
            LogoFace {
                visible: root.logo
                asset: root.row.logoAsset
                ink: root.row.logoInk
                size: root.size.logoSize
            }
            Rectangle {
                visible: !root.logo
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.color: Paper.sea
                border.width: root.size.circleLine
            }
        }
        Column {
            width: content.width - mark.width - content.spacing
            spacing: root.size.lineGap
            Text {
                id: title
                width: parent.width
                textFormat: Text.StyledText
                // The row's words escaped, with the ask in soft ink.
                text: root.row.titleText(Paper.inkSoft)
                color: Paper.ink
                font: Theme.font(root.size.bodyFont)
                wrapMode: Text.Wrap
                maximumLineCount: root.size.titleLines
                elide: Text.ElideRight
            }
            Text {
                visible: root.row.plan !== ""
                width: parent.width
                text: root.row.plan
                textFormat: Text.PlainText
                color: root.row.overdue ? Paper.coral : Paper.sea
                font: Theme.font(root.size.captionFont)
                wrapMode: Text.Wrap
            }
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.row.open() }
    KitToolTip { shown: hover.hovered; text: root.row.help }
}
