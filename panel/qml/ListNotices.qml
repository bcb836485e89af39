import QtQuick
import Brenvix

// The notices between the list and the panel's bottom bars, top to bottom
// with no space between them: the hold clash, the archive question and the
// current problem (the order of list::panelNotices). Each comes in from the
// bottom edge with a fade and leaves the same way.
//   ListNotices { notices: <ListNoticesModel>; width: ... }
Column {
    id: root
    required property ListNoticesModel notices

    // One member: as tall as its notice while shown, else nothing. It is
    // made the first time its notice is needed, with the notice, which
    // slides up from its bottom edge as it fades in, and sinks back as it
    // fades out; until then the member is an empty loader.
    component Slot: FirstNeedLoader {
        id: slot
        // The notice's file, read when it is first needed, and its values.
        property url notice
        property var values

        width: root.width
        // Named a component outright: inside an inline component a bare
        // item is not taken for one.
        sourceComponent: Component {
            Item {
                id: member
                readonly property bool shown: place.shown
                readonly property real contentHeight: place.height
                // How far the notice stands under its place.
                property real slide: 0

                width: slot.width
                height: shown ? contentHeight : 0
                clip: true
                visible: height > 0
                // Drawn while it sinks away, but a notice that went takes no
                // click or key.
                enabled: shown
                Behavior on height { PanelAnimation {} }

                // What stands as the list is made does not move in.
                property bool made: false
                Component.onCompleted: made = true

                onShownChanged: {
                    if (!made)
                        return
                    slideMotion.from = shown ? contentHeight : slide
                    slideMotion.to = shown ? 0 : contentHeight
                    slideMotion.restart()
                }
                PanelAnimation {
                    id: slideMotion
                    target: member
                    property: "slide"
                }

                // Needed once the member stands: a notice that comes later
                // comes in with its motion.
                FirstNeedFile {
                    id: place
                    width: member.width
                    y: member.slide
                    needed: slot.shown
                    opacity: shown ? 1 : 0
                    Behavior on opacity { PanelAnimation {} }
                    file: slot.notice
                    values: slot.values
                }
            }
        }
    }

    Slot {
        needed: root.notices.keyring.shown
        notice: Qt.resolvedUrl("KeyringNotice.qml")
        values: ({ notice: root.notices.keyring, look: root.notices })
    }
    Slot {
        needed: root.notices.holdClash.shown
        notice: Qt.resolvedUrl("HoldClashNotice.qml")
        values: ({ notice: root.notices.holdClash, look: root.notices })
    }
    Slot {
        needed: root.notices.archived.shown
        notice: Qt.resolvedUrl("ArchivedNotice.qml")
        values: ({ notice: root.notices.archived, look: root.notices })
    }
    Slot {
        needed: root.notices.problem.shown
        notice: Qt.resolvedUrl("ProblemNotice.qml")
        values: ({ problem: root.notices.problem, look: root.notices })
    }
}
