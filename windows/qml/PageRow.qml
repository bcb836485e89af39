import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// One row of a cards page: the source's logo (or the item's symbol), the
// name with its place, the second line, the reason and the stance, and the
// age at the trailing edge. A row that opens its item is pressed as a whole.
Item {
    id: root
    required property CardsPageView page
    required property var row
    signal pressed()
    // A right click (or the keyboard's menu key, by the page) asks for the
    // item's menu.
    signal menuAsked()

    width: parent ? parent.width : 0
    implicitHeight: content.height + 2 * page.rowInsetY
    height: implicitHeight

    FlatRowFill {
        anchors.fill: parent
        selected: root.row.selected
        hovering: hover.hovered
    }
    HoverHandler {
        id: hover
        cursorShape: root.row.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: root.row.opens
        onTapped: root.pressed()
    }
    TapHandler {
        enabled: root.row.opens
        acceptedButtons: Qt.RightButton
        onTapped: root.menuAsked()
    }
    // A screen reader meets a row that opens as a button named by its
    // lines, a row of an agent at work as text.
    Accessible.role: root.row.opens ? Accessible.Button : Accessible.StaticText
    Accessible.name: [root.row.name, root.row.place, root.row.line, root.row.reason, root.row.stance, root.row.age]
                     .filter(part => part && part.length > 0).join(", ")
    Accessible.onPressAction: if (root.row.opens) root.pressed()
    C.ToolTip.visible: hover.hovered && root.row.toolTip.length > 0
    C.ToolTip.text: root.row.toolTip
    C.ToolTip.delay: Theme.toolTipDelay

    // The row is one element to a screen reader: its name holds its lines.
    Row {
        id: content
        x: root.page.rowInsetX
        y: root.page.rowInsetY
        width: root.width - 2 * root.page.rowInsetX
        spacing: root.page.rowSpacing

        Item {
            width: root.page.iconSize
            height: root.page.iconSize
            anchors.verticalCenter: parent.verticalCenter
            LogoFace {
                Accessible.ignored: true
                visible: root.row.logo.length > 0
                asset: root.row.logo
                ink: root.row.logoInk
                size: root.page.iconSize
            }
            Text {
                Accessible.ignored: true
                visible: root.row.logo.length === 0
                anchors.centerIn: parent
                text: root.row.glyph
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.weight: Font.DemiBold
                font.pointSize: root.page.symbolSize * Theme.pointScale
            }
        }
        Column {
            id: lines
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - root.page.iconSize - age.width - 2 * content.spacing
            spacing: 1
            Row {
                width: parent.width
                spacing: 5
                Text {
                    Accessible.ignored: true
                    id: nameText
                    width: Math.min(implicitWidth, parent.width - (placeText.visible ? placeText.width + parent.spacing : 0))
                    text: root.row.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Paper.ink
                    font.weight: Font.DemiBold
                    font.pointSize: root.page.nameSize * Theme.pointScale
                }
                Text {
                    Accessible.ignored: true
                    id: placeText
                    visible: root.row.place.length > 0
                    y: nameText.baselineOffset - baselineOffset
                    text: root.row.place
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    color: Paper.inkSoft
                    font.pointSize: root.page.placeSize * Theme.pointScale
                }
            }
            Text {
                Accessible.ignored: true
                width: parent.width
                text: root.row.line
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Paper.inkSoft
                font.pointSize: root.page.lineSize * Theme.pointScale
            }
            ReasonLine {
                Accessible.ignored: true
                width: parent.width
                visible: text.length > 0
                text: root.row.reason
                size: root.page.lineSize
            }
            StanceLine {
                Accessible.ignored: true
                width: parent.width
                visible: stance.length > 0
                stance: root.row.stance
                commits: root.row.stanceCommits === true
                size: root.page.lineSize
            }
        }
        Text {
            Accessible.ignored: true
            id: age
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(implicitWidth, 8)
            text: root.row.age
            textFormat: Text.PlainText
            color: Paper.inkFaint
            font.pointSize: root.page.ageSize * Theme.pointScale
        }
    }
}
