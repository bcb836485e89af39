import QtQuick
import Brenvix

// Placeholder of the view SimpleWindow; made with no arguments.
ViewPlaceholder {
    view: "SimpleWindow"
}
