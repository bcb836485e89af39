import QtQuick
import QtQuick.Templates as T
import Brenvix

// The glass look's tab bar: Today, People and Zozazo sharing the bar's
// width, with one raised fill that slides to the chosen tab.
Item {
    id: root

    property GlassTabsModel tabs: null

    implicitHeight: tabs ? tabs.tabHeight + 2 * tabs.padding : 0
    Accessible.role: Accessible.PageTabList
    Accessible.name: tabs ? tabs.accessibleName : ""

    GlassSurface {
        anchors.fill: parent
        kind: GlassSurface.Card
        radius: root.tabs ? root.tabs.radius : 0
    }

    readonly property real tabWidth: tabs ? (width - 2 * tabs.padding - 2 * tabs.spacing) / 3 : 0

    CardSurface {
        id: selection
        visible: root.tabs !== null
        x: (root.tabs ? root.tabs.padding + root.tabs.selected * (root.tabWidth + root.tabs.spacing) : 0) - margin
        y: (root.tabs ? root.tabs.padding : 0) - margin
        width: root.tabWidth + 2 * margin
        height: (root.tabs ? root.tabs.tabHeight : 0) + 2 * margin
        fill: root.tabs ? root.tabs.fill : "transparent"
        radii: [root.tabs ? root.tabs.fillRadius : 0]
        shadow: Qt.rgba(0, 0, 0, root.tabs ? root.tabs.fillShadowOpacity : 0)
        shadowRadius: 1.5
        shadowY: 1
        Behavior on x {
            enabled: !Appearance.reduceMotion
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
    }

    Row {
        x: root.tabs ? root.tabs.padding : 0
        y: root.tabs ? root.tabs.padding : 0
        spacing: root.tabs ? root.tabs.spacing : 0
        Repeater {
            model: root.tabs ? root.tabs.tabs : []
            Item {
                id: tab
                required property var modelData
                required property int index
                width: root.tabWidth
                height: root.tabs.tabHeight

                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.accessibleLabel
                Accessible.selected: modelData.selected
                Accessible.onPressAction: root.tabs.choose(index)

                Row {
                    anchors.centerIn: parent
                    spacing: root.tabs.labelSpacing
                    Text {
                        id: title
                        text: tab.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: tab.modelData.selected ? Paper.ink : Paper.inkSoft
                        font: Theme.glassFont(root.tabs.titleType, tab.modelData.selected ? Font.DemiBold : Font.Medium,
                                              -1, Theme.typeSize)
                        Accessible.ignored: true
                    }
                    // The count's digits count up in place as it changes.
                    ChangingText {
                        visible: tab.modelData.count !== ""
                        anchors.baseline: title.baseline
                        text: tab.modelData.count
                        countsUp: true
                        color: Paper.inkSoft
                        font: Theme.glassFont(root.tabs.countType, Font.DemiBold, -1, Theme.typeSize)
                        Accessible.ignored: true
                    }
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.tabs.choose(tab.index)
                    T.ToolTip.visible: containsMouse
                    T.ToolTip.text: tab.modelData.help
                    T.ToolTip.delay: Theme.toolTipDelay
                }
                Shortcut {
                    enabled: root.visible && tab.modelData.shortcut !== ""
                    sequences: tab.modelData.shortcut !== "" ? [tab.modelData.shortcut] : []
                    onActivated: root.tabs.choose(tab.index)
                }
            }
        }
    }
}
