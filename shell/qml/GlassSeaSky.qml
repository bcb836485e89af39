import QtQuick
import Brenvix

// Placeholder of the sea and sky behind the glass look: the sea's wash
// deepening to its field (both of which text reads on in every look; the
// accent sea is pale in the dark), and the sand along the bottom while
// `beach` is on.
Item {
    id: root
    property bool beach: false
    property bool welcoming: false

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Paper.seaWash }
            GradientStop { position: 1; color: Paper.seaField }
        }
    }
    Rectangle {
        visible: root.beach
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.height / 5
        color: Paper.sand
    }
}
