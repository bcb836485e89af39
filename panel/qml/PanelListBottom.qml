import QtQuick
import Brenvix

// The bottom of the panel: the rest of today in two panes without the glass
// look, a separator (a bar of the rule colour in two panes, none under the
// glass look, a faded divider in one pane) and the footer bar.
Column {
    id: root
    required property PanelViewModel panel

    // Its views come from their files only while it shows.
    Loader {
        width: root.width
        active: root.panel.area.dayColumn
        visible: active
        function make() {
            if (!active)
                source = ""
            else if (source.toString() === "")
                setSource("../../day/qml/DaySection.qml", { view: root.panel.area.daySection })
        }
        Component.onCompleted: make()
        onActiveChanged: make()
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
