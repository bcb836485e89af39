import QtQuick
import Brenvix

// The notices between the list and the panel's bottom bars, top to bottom
// with no space between them.
// Still missing: the notices themselves; until they come it takes no room.
Column {
    id: root
    property ListNoticesModel notices: null
}
