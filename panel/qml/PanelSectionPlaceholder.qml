import QtQuick

// A part whose view is not built yet: it takes no room.
Item {
    property var row
    property Item list
    implicitHeight: 0
}
