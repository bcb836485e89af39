import QtQuick
import Brenvix

// The compact list's one line for a card: who it is from and what it is
// about, washed while selected. A tap focuses and opens it.
//   PanelSimpleRow { row: <the run's row, whose model is its card>; run: <PanelSectionCards> }
Item {
    id: root
    required property Item row
    required property PanelSectionCards run
    readonly property string name: row.model.name
    readonly property string title: row.model.title
    readonly property bool selected: row.model.selected
    readonly property bool chosen: row.model.chosen
    // The list's measures (PanelListSectionsModel.metrics).
    readonly property var metrics: run.list && run.list.sections ? run.list.sections.metrics : ({})
    function tap() { run.list.sections.tapSimpleRow(row.model.id) }

    implicitHeight: words.implicitHeight + 2 * (metrics.simplePadding || 0)
    Accessible.role: Accessible.Button
    Accessible.name: name + ", " + title
    Accessible.onPressAction: root.tap()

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
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.tap() }
}
