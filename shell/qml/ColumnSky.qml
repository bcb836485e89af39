import QtQuick
import Brenvix

// Placeholder of the column's sky: clear (nothing drawn) over the window's
// sky, else a wash of the sea's colour.
Rectangle {
    property bool clear: false
    color: clear ? "transparent" : Paper.seaWash
}
