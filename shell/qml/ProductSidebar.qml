import QtQuick
import Brenvix

// Placeholder of the sidebar of product homes of the glass look.
ViewPlaceholder {
    view: "ProductSidebar"
    // Drawn at the 60-point width.
    property bool compact: false
}
