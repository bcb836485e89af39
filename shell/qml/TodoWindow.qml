import QtQuick
import Brenvix

// Placeholder of the view TodoWindow; made with no arguments.
ViewPlaceholder {
    view: "TodoWindow"
}
