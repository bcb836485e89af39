import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// An open item on a person's page: its source's logo or kind symbol, the
// title with as much of its context line as fits, its due words or age, and
// what they said, under it. A click opens it on the page; a right click
// shows its menu (made from `menu`).
Item {
    id: root

    property PersonPageModel page
    property real reach
    property Component menu
    required property var row

    readonly property string part: page ? page.fittingPart(row.title, row.parts, titleRow.width) : ""

    x: -reach
    implicitHeight: lines.implicitHeight + 16
    Accessible.role: Accessible.Button
    Accessible.name: row.title
    Accessible.description: row.hint

    // The flat row fill: never selected on this page.
    Rectangle {
        anchors.fill: parent
        radius: GlassKit.rowRadius
        color: GlassKit.rowFill(Paper.inkSoft, false, hit.containsMouse)
    }
    Column {
        id: lines
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 3
        Item {
            width: parent.width
            height: Math.max(20, title.implicitHeight)
            Item {
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                LogoFace {
                    visible: root.row.logo !== ""
                    asset: root.row.logo
                    ink: root.row.logoInk
                    size: 20
                }
                Text {
                    anchors.centerIn: parent
                    visible: root.row.logo === ""
                    text: Kit.glyph(root.row.symbol)
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font.pointSize: 11 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
            }
            Row {
                id: titleRow
                x: 30
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - time.implicitWidth - 8
                spacing: 10
                Text {
                    id: title
                    width: Math.min(implicitWidth, titleRow.width - (partText.visible ? partText.implicitWidth + 10 : 0))
                    text: root.row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Paper.ink
                    font.pointSize: 13.5 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Text {
                    id: partText
                    visible: root.part !== ""
                    anchors.baseline: title.baseline
                    text: root.part
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font.pointSize: 13 * Theme.pointScale
                }
            }
            Text {
                id: time
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.row.time
                textFormat: Text.PlainText
                color: root.row.timeCoral ? Paper.coral : Paper.inkSoft
                font.pointSize: 11.5 * Theme.pointScale
                font.weight: Font.DemiBold
            }
        }
        Text {
            visible: root.row.quote !== ""
            x: 30
            width: parent.width - x
            text: root.row.quote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Paper.inkSoft
            font.pointSize: 13 * Theme.pointScale
            font.italic: true
            Accessible.name: root.row.quoteLabel
        }
    }
    MouseArea {
        id: hit
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.page.openItem(root.row.id)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => {
            const menu = root.page.contextMenu(root.row.id)
            if (menu && root.menu)
                root.menu.createObject(root, { menu: menu }).popup(point.position.x, point.position.y)
        }
    }
    ToolTip.visible: hit.containsMouse
    ToolTip.text: row.help
    ToolTip.delay: Theme.toolTipDelay
}
