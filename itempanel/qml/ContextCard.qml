import QtQuick
import Brenvix

// A card of the item's context: the message surface, partly see-through,
// behind the content, and a thin rule border inside the same rounded
// rectangle over it. The caller sizes it and pads its content.
//   ContextCard { radius: view.rowRadius; fillOpacity: view.cardFillOpacity
//                 borderWidth: view.cardBorder; Text { ... } }
Item {
    id: root

    required property real radius
    required property real fillOpacity
    required property real borderWidth
    default property alias content: body.data

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        readonly property color fill: Paper.messageSurface
        color: Qt.rgba(fill.r, fill.g, fill.b, fill.a * root.fillOpacity)
    }
    Item {
        id: body
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.color: Paper.rule
        border.width: root.borderWidth
    }
}
