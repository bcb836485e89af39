import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The looks and previews at the top of the Developer group: ten switches,
// each dimmed while another look rules it out, and "Show it" beside the
// quick first run. Everything comes from `rows`.
Column {
    id: root
    required property SettingsView view
    property LooksRows rows: LooksRows { view: root.view }

    spacing: root.rows.gap

    Repeater {
        model: root.rows.switches
        // A settings row like the tab's others: the title (and its second
        // line), "Show it" beside the quick first run's title, the switch
        // at the row's end.
        delegate: Item {
            id: line
            required property var modelData
            width: root.width
            implicitHeight: row.implicitHeight
            // A dimmed switch takes no hover: its reason shows over the row.
            HoverHandler { id: lineHover; enabled: !line.modelData.enabled }
            PlainToolTip {
                visible: lineHover.hovered
                text: line.modelData.help
            }
            ModelSwitch {
                id: row
                x: line.modelData.indent
                width: parent.width - x
                title: line.modelData.title
                caption: line.modelData.detail
                help: line.modelData.help
                on: line.modelData.on
                // Off, keeping its value, while another look rules it out.
                enabled: line.modelData.enabled
                onFlipped: (on) => root.rows.setSwitch(line.modelData.key, on)
            }
            TextMetrics {
                id: titleMetrics
                font.pointSize: Theme.bodySize * Theme.pointScale
                text: line.modelData.title
            }
            LinkButton {
                visible: line.modelData.showIt
                x: row.x + Math.ceil(titleMetrics.advanceWidth) + root.rows.gap
                y: (row.height - height) / 2
                text: root.rows.showItTitle
                help: root.rows.showItHelp
                onClicked: root.rows.openWelcomeTour()
            }
        }
    }
}
