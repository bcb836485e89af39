import QtQuick
import Brenvix

// The panel's list: its parts stacked in the order the sections model
// gives, each drawn by the delegate of its kind. Rows come, go and move
// with the model, so the cards keep their state.
Column {
    id: root

    property PanelListSectionsModel sections: null
    property bool glassSea: sections ? sections.glassSea : false
    property bool finalList: false

    spacing: sections ? sections.spacing : 8

    // Parts shown with the list stand at once; later ones fade in.
    property bool settled: false
    Component.onCompleted: Qt.callLater(() => settled = true)

    Repeater {
        model: root.sections
        delegate: Loader {
            id: part
            width: root.width
            sourceComponent: model.delegate === "cards" ? cards
                           : model.delegate === "state" ? stateCard
                           : model.delegate === "heading" ? heading
                           : model.delegate === "toggle" ? toggle
                           : model.delegate === "line" ? line
                           : model.delegate === "meeting" ? meeting
                           : placeholder
            onLoaded: {
                item.row = model
                item.list = root
            }
            // Parts that fade come in with a fade.
            opacity: root.settled && model.motion !== "none" ? 0 : 1
            Component.onCompleted: opacity = 1
            Behavior on opacity {
                NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
        }
    }

    Component { id: cards; PanelSectionCards {} }
    Component { id: stateCard; PanelSectionState {} }
    Component { id: heading; PanelSectionHeading {} }
    Component { id: toggle; PanelSectionToggle {} }
    Component { id: line; PanelSectionLine {} }
    Component { id: meeting; PanelSectionMeeting {} }
    Component { id: placeholder; PanelSectionPlaceholder {} }
}
