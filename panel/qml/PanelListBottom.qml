import QtQuick
import Brenvix

// The bottom of the panel: the rest of today in two panes without the glass
// look, a separator (a bar of the rule colour in two panes, none under the
// glass look, a faded divider in one pane) and the footer bar.
Column {
    id: root
    required property PanelViewModel panel

    Loader {
        width: root.width
        active: root.panel.area.dayColumn
        visible: active
        sourceComponent: DaySection {
            width: root.width
            view: root.panel.area.daySection
        }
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
