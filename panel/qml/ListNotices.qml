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

    // One member: as tall as its notice while shown, else nothing; its
    // notice slides up from its bottom edge as it fades in.
    component Slot: Item {
        id: slot
        property bool shown: false
        default property alias content: holder.data
        readonly property real contentHeight: holder.childrenRect.height

        width: root.width
        height: shown ? contentHeight : 0
        clip: true
        visible: height > 0
        Behavior on height { PanelAnimation {} }

        Item {
            id: holder
            width: slot.width
            height: slot.contentHeight
            y: slot.shown ? 0 : slot.contentHeight
            opacity: slot.shown ? 1 : 0
            Behavior on y { PanelAnimation {} }
            Behavior on opacity { PanelAnimation {} }
        }
    }

    Slot {
        shown: root.notices.holdClash.shown
        HoldClashNotice {
            width: root.width
            notice: root.notices.holdClash
            look: root.notices
        }
    }
    Slot {
        shown: root.notices.archived.shown
        ArchivedNotice {
            width: root.width
            notice: root.notices.archived
            look: root.notices
        }
    }
    Slot {
        shown: root.notices.problem.shown
        ProblemNotice {
            width: root.width
            problem: root.notices.problem
            look: root.notices
        }
    }
}
