import QtQuick
import Brenvix

// The list column of the panel, four members top to bottom with no spacing:
// the main area, the notices strip, the plan ask bar when it applies, and
// the bottom card (panel.columnMembers names them); the whole a pane of its
// own in two glass panes.
Item {
    id: root
    required property PanelViewModel panel

    ListPane {
        anchors.fill: parent
        on: root.panel.listPaneOn

        Item {
            id: members
            anchors.fill: parent

            // The main area: a page over the list, or the list area with the
            // list's parts.
            PanelMainArea {
                id: mainArea
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: members.height - notices.height - askBar.height - bottomCard.height
                pages: root.panel.pages
                area: root.panel.area

                PanelListSections {
                    width: parent ? parent.width : 0
                    sections: root.panel.sections
                    finalList: root.panel.finalList
                }
            }

            // The notices.
            ListNotices {
                id: notices
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: mainArea.bottom
                notices: root.panel.notices
            }

            // The plan ask bar, when it applies: padded at the sides and
            // below, no wider than its widest, centred; it fades in and out.
            Item {
                id: askBar
                readonly property var metrics: root.panel.sections.metrics
                anchors.top: notices.bottom
                width: parent.width
                height: root.panel.planAskBar ? planAsk.implicitHeight + metrics.askBarBelow : 0
                // Made the first time the bar applies.
                FirstNeedFile {
                    id: planAsk
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(askBar.metrics.askBarWidest, Math.max(0, askBar.width - 2 * askBar.metrics.askBarSide))
                    needed: root.panel.planAskBar
                    visible: opacity > 0
                    enabled: shown
                    opacity: shown ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
                    file: Qt.resolvedUrl("../../day/qml/PlanAskBar.qml")
                    values: ({ objectName: "planAskBar", bar: root.panel.sections.planAskBar })
                }
            }

            // The bottom card, always the last member: the day column in two
            // panes, a separator and the footer bar.
            BottomCard {
                id: bottomCard
                anchors.top: askBar.bottom
                width: parent.width
                inPane: root.panel.listPaneOn

                PanelListBottom {
                    width: parent.width
                    panel: root.panel
                }
            }
        }
    }
}
