import QtQuick
import Brenvix

// Placeholder of the one-list sidebar of the glass look.
ViewPlaceholder {
    view: "OneListSidebar"
    // Drawn at the 60-point width.
    property bool compact: false
}
