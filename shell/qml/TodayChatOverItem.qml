import QtQuick
import Brenvix

// The item of the glass Today view with the chat about today: a bar under
// it while the chat is closed, the chat laid over the item while it is
// open. Both go while context search is off or a page shows beside. The
// item takes the room the bar leaves; the chat takes the item's size.
Item {
    id: root

    required property var places
    default property alias item: content.data
    readonly property var looks: places.looks
    readonly property bool barShown: places.todayShown && !places.todayOpen

    // The bar's room under the item moves with the bar, not with the size
    // the item is given.
    property real barRoom: barShown ? looks.barHeight + looks.overItemSpacing : 0
    Behavior on barRoom {
        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    }

    Item {
        id: held
        width: root.width
        height: Math.max(0, root.height - root.barRoom)
        Item {
            id: content
            anchors.fill: parent
            opacity: root.places.todayOpen ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        }
        GlassPane {
            id: over
            objectName: "todayChatOverItem"
            anchors.fill: parent
            z: 1
            opacity: root.places.todayOpen ? 1 : 0
            visible: opacity > 0
            enabled: root.places.todayOpen
            scale: root.places.todayOpen || Appearance.reduceMotion ? 1 : root.looks.overItemScale
            transformOrigin: Item.Bottom
            Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
            Behavior on scale { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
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
        objectName: "todayChatBar"
        anchors.bottom: parent.bottom
        width: parent.width
        places: root.places
        opacity: root.barShown ? 1 : 0
        visible: opacity > 0
        enabled: root.barShown
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
    }
}
