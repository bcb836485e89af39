import QtQuick
import Brenvix

// The stats of a review card in a row, each column an equal share of the
// row's width.
Row {
    id: root

    // Maps {number, label}.
    property var stats: []
    required property var size

    spacing: size.statSpacing

    Repeater {
        model: root.stats
        delegate: ReviewStat {
            required property var modelData
            objectName: "reviewStat"
            width: (root.width - root.spacing * (root.stats.length - 1)) / root.stats.length
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            size: root.size
            number: modelData.number
            label: modelData.label
        }
    }
}
