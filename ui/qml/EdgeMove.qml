import QtQuick

// A move from an edge, as a transform: `item` stands `away` of its own
// height (or width) beyond its place towards `edge`, 0 in its place and 1
// wholly past it. What comes and goes from an edge travels that far, so
// that it comes out from behind the edge rather than nudging into place;
// the caller animates `away` together with its fade (often `1 - opacity`).
//   transform: EdgeMove { item: toast; edge: Qt.BottomEdge; away: 1 - toast.opacity }
// The leading edge is the left one, the trailing edge the right one.
Translate {
    required property Item item
    property int edge: Qt.TopEdge
    property real away: 0

    x: edge === Qt.LeftEdge ? -away * item.width : edge === Qt.RightEdge ? away * item.width : 0
    y: edge === Qt.TopEdge ? -away * item.height : edge === Qt.BottomEdge ? away * item.height : 0
}
