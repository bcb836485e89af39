import QtQuick
import Brenvix

// Placeholder of the background fill of a palette surface; the side pane
// uses the panel surface.
Rectangle {
    property string surface: "panel"
    color: Paper[surface + "Surface"]
}
