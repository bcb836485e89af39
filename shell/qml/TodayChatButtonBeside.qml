import QtQuick
import Brenvix

// A control with the square chat button beside it, which presents the chat
// about today as a sheet.
Row {
    id: root

    readonly property Item windowContent: Window.contentItem

    required property var places
    property bool shown: true
    default property alias control: held.data

    spacing: places.looks.besideSpacing
    Item {
        id: held
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
    ChatSquareButton {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.shown && root.places.todayShown
        looks: root.places.looks
        help: root.places.squareHelp
        onClicked: root.places.todaySheet = true
    }
    ChatSheet {
        parent: root.windowContent ? root.windowContent : root
        looks: root.places.looks
        closeHelp: root.places.sheetCloseHelp
        scopeTitle: root.places.todayScopeTitle
        place: root.places
        visible: root.places.todaySheet
        onCloseAsked: root.places.todaySheet = false
    }
}
