import QtQuick
import Brenvix

// The compact list's one line for a card: who it is from and what it is
// about, washed while selected. A tap focuses and opens it.
Item {
    id: root
    property string name
    property string title
    property bool selected: false
    property bool chosen: false
    // The list's measures (PanelListSectionsModel.metrics).
    property var metrics: ({})
    signal tapped()

    implicitHeight: words.implicitHeight + 2 * (metrics.simplePadding || 0)
    Accessible.role: Accessible.Button
    Accessible.name: name + ", " + title
    Accessible.onPressAction: root.tapped()

    Rectangle {
        anchors.fill: parent
        radius: root.metrics.rowRadius || 0
        color: root.selected ? Theme.subtleFill : hover.hovered ? Theme.hoverWash : "transparent"
        Behavior on color { ColorAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
    }
    Row {
        id: words
        x: root.metrics.simpleInset || 0
        width: root.width - 2 * x
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.metrics.simpleSpacing || 0
        Text {
            id: who
            text: root.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: Math.min(implicitWidth, words.width * (root.metrics.simpleNameShare || 1))
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: words.width - who.width - words.spacing
            color: Theme.secondary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.tapped() }
}
