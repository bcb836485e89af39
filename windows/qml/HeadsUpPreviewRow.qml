import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// One app of the Heads-up page: its logo, its name, what Heads-up would say
// there, and a "Preview" or "Bring back" button when one applies.
VoiceGroupRow {
    id: root
    required property HeadsUpPageView page
    required property var row
    signal pressed()

    Row {
        // Centred in the row's least height, which the row grows past only
        // for a taller line.
        y: Math.max(0, (root.look.groupRowHeight - height) / 2)
        // The row's body is inset at both sides already.
        width: root.width - 2 * root.look.groupPadding
        spacing: root.page.rowSpacing
        LogoFace {
            visible: root.row.logo.length > 0
            anchors.verticalCenter: parent.verticalCenter
            asset: root.row.logo
            ink: root.row.logoInk
            size: root.page.logoSize
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: root.page.nameWidth
            text: root.row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Paper.ink
            font.pointSize: root.look.rowTextSize * Theme.pointScale
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - (action.visible ? action.width + parent.spacing : 0)
            text: root.row.line
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Paper.inkSoft
            font.pointSize: (root.look.rowTextSize - 1) * Theme.pointScale
        }
        Text {
            id: action
            visible: root.row.button.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.row.button
            textFormat: Text.PlainText
            color: Paper.sea
            font.weight: Font.DemiBold
            font.pointSize: (root.look.rowTextSize - 1) * Theme.pointScale
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: root.pressed()
            HoverHandler {
                id: hover
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                onTapped: root.pressed()
            }
            C.ToolTip.visible: hover.hovered
            C.ToolTip.text: root.row.toolTip
            C.ToolTip.delay: Theme.toolTipDelay
        }
    }
}
