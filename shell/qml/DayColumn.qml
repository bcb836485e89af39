import QtQuick
import Brenvix

// Placeholder of the day column left of the list panel; made with no
// arguments.
ViewPlaceholder {
    view: "DayColumn"
}
