import QtQuick
import Brenvix

// Still missing: the row of work days; until then nothing.
Item {
    implicitWidth: 0
    implicitHeight: 0
}
