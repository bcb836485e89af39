import QtQuick
import Brenvix

// What won't fit into today's free time, in coral once the day is nearly
// over, with the move of what may wait to tomorrow. Takes no room while
// everything fits.
Column {
    id: root

    property WontFitRowView view
    readonly property var size: view.layout

    visible: view.shown
    spacing: size.wontFitGap
    Accessible.role: Accessible.Grouping
    Accessible.name: view.spoken

    Row {
        id: label
        width: Math.min(implicitWidth, root.width)
        spacing: root.size.plannedIconGap
        readonly property color ink: root.view.nearlyOver ? Paper.coral : Theme.secondary
        Text {
            id: icon
            anchors.baseline: line.baseline
            text: Kit.glyph(root.size.wontFitSymbol)
            textFormat: Text.PlainText
            color: label.ink
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        Text {
            id: lead
            visible: root.view.lead !== ""
            anchors.baseline: line.baseline
            text: root.view.lead
            textFormat: Text.PlainText
            color: label.ink
            font.pointSize: Theme.captionSize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            id: line
            width: Math.min(implicitWidth, root.width - icon.implicitWidth - label.spacing
                            - (lead.visible ? lead.implicitWidth + label.spacing : 0))
            text: root.view.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: label.ink
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }

    KitButton {
        objectName: "wontFitMove"
        visible: root.view.canMove
        kitStyle: root.view.nearlyOver ? KitLook.Soft : KitLook.Quiet
        tint: root.view.nearlyOver ? Paper.sea : undefined
        text: root.view.moveTitle
        help: root.view.moveHelp
        onClicked: root.view.moveToTomorrow()
    }

    move: Transition { NumberAnimation { properties: "y"; duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
}
