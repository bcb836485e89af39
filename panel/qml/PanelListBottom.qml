import QtQuick
import Brenvix

// The bottom of the panel: the rest of today in two panes without the glass
// look, a separator (a bar of the rule colour in two panes, none under the
// glass look, a faded divider in one pane) and the footer bar.
Column {
    id: root
    required property PanelViewModel panel

    // Its views come from their files only while it shows; once the panel
    // stands (its first moments settle its layout) it comes and goes with a
    // fade, kept until the fade has ended.
    property bool settled: false
    Timer {
        interval: Theme.changeDuration
        running: true
        onTriggered: root.settled = true
    }
    Loader {
        width: root.width
        opacity: root.panel.area.dayColumn ? 1 : 0
        Behavior on opacity {
            enabled: root.settled
            PanelAnimation {}
        }
        active: root.panel.area.dayColumn || opacity > 0
        enabled: root.panel.area.dayColumn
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

    // The footer bar, inset from the panel's sides and from the separator
    // and the panel's foot.
    Item {
        width: root.width
        implicitHeight: bar.implicitHeight + 2 * root.panel.area.footerInsetY
        PanelFooter {
            id: bar
            x: root.panel.area.footerInsetX
            y: root.panel.area.footerInsetY
            width: parent.width - 2 * root.panel.area.footerInsetX
            height: implicitHeight
            footer: root.panel.footer
        }
    }
}
