import QtQuick
import QtQuick.Templates as T
import Brenvix

// The team-inbox section's heading: the whole row is the button that shows
// or hides its cards, with a chevron at its trailing edge.
Item {
    id: root
    property var row
    property Item list
    readonly property var metrics: list && list.sections ? list.sections.metrics : ({})
    implicitHeight: toggle.implicitHeight + (row ? row.topPadding : 0)

    T.AbstractButton {
        id: toggle
        objectName: "teamInboxToggle"
        y: root.row ? root.row.topPadding : 0
        width: root.width
        implicitHeight: Math.max(label.y + label.implicitHeight, chevron.y + chevron.implicitHeight)
        hoverEnabled: true
        Accessible.name: root.row ? root.row.accessibleName : ""
        Accessible.description: root.row ? root.row.accessibleHint : ""
        T.ToolTip.visible: hovered && root.row && root.row.help !== ""
        T.ToolTip.text: root.row ? root.row.help : ""
        T.ToolTip.delay: Theme.toolTipDelay
        onClicked: root.list.sections.press(root.row.key)
        PointingHand {}

        // The title and the chevron on the title's baseline.
        readonly property real firstBaseline: Math.max(label.baselineOffset, chevron.baselineOffset)
        contentItem: Item {
            SectionLabel {
                id: label
                y: toggle.firstBaseline - baselineOffset
                width: Math.max(0, chevron.x - (root.metrics.headSpacing || 0))
                inset: root.metrics.labelInset || 0
                title: root.row ? root.row.title : ""
                trailing: root.row ? root.row.count : ""
            }
            Text {
                id: chevron
                y: toggle.firstBaseline - baselineOffset
                x: parent.width - width - (root.metrics.trailingPadding || 0)
                text: root.row ? Kit.glyph(root.row.symbol) : ""
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: (root.metrics.chevronSize || 10) * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
        }
        background: Rectangle {
            radius: root.metrics.rowRadius || 0
            color: toggle.hovered ? Theme.hoverWash : "transparent"
        }
    }
}
