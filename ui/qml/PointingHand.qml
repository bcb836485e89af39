import QtQuick

// The pointer over what can be clicked: the pointing hand while the item it
// is put in is enabled, the usual arrow while that is off. Every kit button
// carries one, and a clickable row puts one in its root:
//   PointingHand {}
HoverHandler {
    cursorShape: parent && parent.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
}
