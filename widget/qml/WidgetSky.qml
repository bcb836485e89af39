import QtQuick

// The plain look's background: the window's colour under a faint sky.
Rectangle {
    id: sky
    required property var entry
    color: entry.window
    Column {
        anchors.fill: parent
        Repeater {
            model: sky.entry.skyStops.length - 1
            delegate: Rectangle {
                required property int index
                readonly property var from: sky.entry.skyStops[index]
                readonly property var to: sky.entry.skyStops[index + 1]
                width: sky.width
                height: sky.height * (to.position - from.position)
                gradient: Gradient {
                    GradientStop { position: 0; color: from.color }
                    GradientStop { position: 1; color: to.color }
                }
            }
        }
    }
}
