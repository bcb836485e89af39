import QtQuick
import Brenvix

// Placeholder of the today chat place overlaid on the glass beach.
ViewPlaceholder {
    view: "TodayChatBeside"
    implicitWidth: 280
    implicitHeight: 56
}
