import QtQuick
import Brenvix

// The item of the glass Today view with the chat about today: a bar under
// it while the chat is closed, the chat laid over the item while it is
// open. Both go while context search is off or a page shows beside.
Item {
    id: root

    required property var places
    default property alias item: content.data
    readonly property var looks: places.looks

    implicitWidth: content.childrenRect.width
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: root.looks.overItemSpacing
        Item {
            width: parent.width
            height: content.height
            Item {
                id: content
                width: parent.width
                height: childrenRect.height
            }
            GlassPane {
                id: over
                anchors.fill: parent
                z: 1
                opacity: root.places.todayOpen ? 1 : 0
                visible: opacity > 0
                scale: root.places.todayOpen || Appearance.reduceMotion ? 1 : root.looks.overItemScale
                transformOrigin: Item.Bottom
                Behavior on opacity { NumberAnimation { duration: Appearance.reduceMotion ? 150 : 300; easing.type: Appearance.reduceMotion ? Easing.InOutQuad : Easing.OutCubic } }
                Behavior on scale { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
                ChatPaneSlot {
                    width: over.width
                    height: over.height
                    place: root.places
                    spot: "todayOverItem"
                    scopeTitle: root.places.todayScopeTitle
                    closes: true
                    closeHelp: root.places.overItemCloseHelp
                    onCloseAsked: root.places.collapseToday()
                }
            }
        }
        TodayChatBar {
            width: parent.width
            places: root.places
            opacity: root.places.todayShown && !root.places.todayOpen ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: Appearance.reduceMotion ? 150 : 300 } }
        }
    }
}
