import QtQuick
import Brenvix

// The bottom of the panel: the day column in two panes without the glass
// look, a separator (a bar of the rule colour in two panes, none under the
// glass look, a faded divider in one pane) and the footer bar.
Column {
    id: root
    required property PanelViewModel panel

    // Still missing: the day column (the day views' day section, with the
    // pinned meeting); until it comes it takes no room.
    Item {
        width: root.width
        height: 0
        visible: root.panel.area.dayColumn
    }

    Rectangle {
        width: root.width
        height: root.panel.area.separatorHeight
        visible: root.panel.area.separator !== "none"
        opacity: root.panel.area.separatorOpacity
        color: Paper.rule
    }

    PanelFooter {
        width: root.width
        footer: root.panel.footer
    }
}
