import QtQuick
import Brenvix

// The bar at the foot of the welcome window: Back, a space, the secondary
// button and the primary button, as the flow's bar says. Back and the
// secondary button are made the first time they show (the first page shows
// neither). The keys (Return, Escape, Ctrl+[) are taken by the window before
// the focused item.
Item {
    id: root
    required property OnboardingFlow flow

    implicitHeight: row.implicitHeight + 2 * bar.edgeInset

    OnboardingBarState {
        id: bar
        flow: root.flow
    }
    Row {
        id: row
        anchors.left: parent.left
        anchors.leftMargin: bar.sideInset + (Environment.glassSea ? bar.glassExtraInset : 0)
        anchors.verticalCenter: parent.verticalCenter
        FirstNeedLoader {
            needed: bar.back.shown
            visible: bar.back.shown
            sourceComponent: QuietButton {
                text: bar.back.title
                help: bar.back.help
                symbol: bar.back.symbol
                onClicked: bar.pressBack()
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: bar.sideInset + (Environment.glassSea ? bar.glassExtraInset : 0)
        anchors.verticalCenter: parent.verticalCenter
        spacing: bar.spacing
        FirstNeedLoader {
            needed: bar.secondary.shown
            visible: bar.secondary.shown
            sourceComponent: QuietButton {
                text: bar.secondary.title
                help: bar.secondary.help
                onClicked: bar.pressSecondary()
            }
        }
        PrimaryButton {
            visible: bar.primary.shown
            enabled: !bar.primary.disabled
            text: bar.primary.title
            help: bar.primary.help
            shortcut: "↩"
            tint: Paper.sea
            onClicked: bar.pressPrimary()
        }
    }
}
