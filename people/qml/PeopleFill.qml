import QtQuick
import Brenvix

// The flat fill of a row of the People column: the sea wash while selected,
// the subtle fill while the pointer is over it, else nothing.
Rectangle {
    property bool selected: false
    property bool hovering: false
    radius: 10
    color: selected ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.14) : hovering ? Theme.subtleFill : "transparent"
}
