import QtQuick
import Brenvix

// Placeholder of the view ProductPage; made with no arguments.
ViewPlaceholder {
    view: "ProductPage"
}
