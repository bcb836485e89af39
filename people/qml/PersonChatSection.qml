import QtQuick
import Brenvix

// The chat about a person (or a company) on the person's page: a small
// heading and the compact chat pane. Nothing shows while context search is
// off.
Column {
    id: root

    required property var section

    visible: section.shown
    spacing: 6
    BesideHeading {
        text: root.section.heading
        elide: Text.ElideRight
        width: root.width
    }
    Rectangle {
        width: root.width
        height: root.section.compactHeight + 20
        radius: 12
        color: Qt.alpha(Paper.ink, 0.05)
        ChatPaneSlot {
            anchors.fill: parent
            anchors.margins: 10
            full: false
            pane: root.section.shown ? root.section.pane() : null
            scopeTitle: root.section.scopeTitle
        }
    }
}
