import QtQuick
import Brenvix

// A control with the square chat button beside it, which presents the chat
// about today as a sheet. The control takes the width the button leaves.
Item {
    id: root

    readonly property Item windowContent: Window.contentItem

    required property var places
    property bool shown: true
    default property alias control: held.data
    readonly property bool buttonShown: shown && places.todayShown

    implicitHeight: Math.max(held.childrenRect.height, buttonShown ? square.implicitHeight : 0)
    Item {
        id: held
        width: root.width - (root.buttonShown ? square.width + root.places.looks.besideSpacing : 0)
        height: root.height
    }
    ChatSquareButton {
        id: square
        objectName: "todayChatSquare"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.buttonShown
        looks: root.places.looks
        help: root.places.squareHelp
        onClicked: root.places.todaySheet = true
    }
    // The sheet comes from its file the first time it is asked for (the
    // window's first frame shows none), and is kept.
    FirstNeedFile {
        id: sheet
        needed: root.places.todaySheet
        file: Qt.resolvedUrl("ChatSheet.qml")
        values: ({ parent: root.windowContent ? root.windowContent : root, looks: root.places.looks,
                   place: root.places, closeHelp: root.places.sheetCloseHelp,
                   scopeTitle: root.places.todayScopeTitle, visible: root.places.todaySheet })
    }
    Connections {
        target: sheet.item
        ignoreUnknownSignals: true
        function onCloseAsked() { root.places.todaySheet = false }
    }
}
