import QtQuick
import Brenvix

// Placeholder of the glass look's beach when nothing is open; made with no
// bottle being read. The sea and the sand behind the window stand in for it.
Item {
    property bool readingBottle: false
}
