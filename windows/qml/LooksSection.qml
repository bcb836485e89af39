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
        delegate: Row {
            id: line
            required property var modelData
            spacing: root.rows.gap
            leftPadding: line.modelData.indent
            // A dimmed switch takes no hover: its reason shows over the row.
            HoverHandler { id: lineHover; enabled: !line.modelData.enabled }
            PlainToolTip {
                visible: lineHover.hovered
                text: line.modelData.help
            }
            OnboardingSwitch {
                anchors.verticalCenter: parent.verticalCenter
                title: line.modelData.title
                detail: line.modelData.detail
                help: line.modelData.help
                on: line.modelData.on
                // Off, keeping its value, while another look rules it out.
                enabled: line.modelData.enabled
                onFlipped: (on) => root.rows.setSwitch(line.modelData.key, on)
            }
            LinkButton {
                visible: line.modelData.showIt
                anchors.verticalCenter: parent.verticalCenter
                text: root.rows.showItTitle
                help: root.rows.showItHelp
                onClicked: root.rows.openWelcomeTour()
            }
        }
    }
}
