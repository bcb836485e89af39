import QtQuick
import Brenvix

// One block of a person's page: its heading and its rows, drawn by the
// block's kind (meetings ahead, open items, last exchanges, meetings
// together, files shared in Drive, what happened lately, or the line that
// nothing is open), or one of the page's own parts: the prep controls, the
// chat, the meeting notes or the prep steps. Rows reach 12 points past the column on both sides. A
// block's rows are kept by place, so another person's rows reuse them.
Column {
    id: root

    property PersonPageModel page
    required property string kind
    required property string title
    required property PageBlockRows rows

    readonly property real reach: page ? page.rowReach : 0
    readonly property bool part: kind === "prep" || kind === "chat" || kind === "notes" || kind === "prepSteps"

    spacing: kind === "items" ? 2 : 6

    BesideHeading {
        visible: root.kind !== "empty" && !root.part
        width: parent.width
        // An item section's heading keeps 4 more below it.
        bottomPadding: root.kind === "items" ? 4 : 0
        elide: Text.ElideRight
        text: root.kind !== "empty" ? root.title : ""
    }

    Repeater {
        model: root.kind !== "empty" && !root.part ? root.rows : null
        delegate: root.kind === "items" ? itemRow
                : root.kind === "meetings" ? meetingRow
                : root.kind === "exchanges" || root.kind === "lately" ? exchangeRow
                : root.kind === "together" ? togetherRow
                : root.kind === "drive" ? driveRow : null
    }

    Component {
        id: meetingRow
        PersonPageMeetingRow {
            page: root.page
            reach: root.reach
            width: root.width + 2 * root.reach
        }
    }
    Component {
        id: itemRow
        PersonPageItemRow {
            page: root.page
            reach: root.reach
            width: root.width + 2 * root.reach
            menu: rowMenu
        }
    }
    Component {
        id: exchangeRow
        PersonPageExchangeRow {
            page: root.page
            reach: root.reach
            lately: root.kind === "lately"
            width: root.width + 2 * root.reach
        }
    }
    Component {
        id: togetherRow
        PersonPageTogetherRow {
            page: root.page
            width: root.width
        }
    }

    // The page's own parts, made only while the block is there.
    Loader {
        active: root.kind === "prep" && root.page !== null && root.page.prep !== null
        visible: active
        sourceComponent: PrepControls {
            controls: root.page.prep
        }
    }
    Loader {
        active: root.kind === "chat" && root.page !== null
        visible: active
        width: root.width
        sourceComponent: PersonChatSection {
            width: root.width
            section: root.page.chat
        }
    }
    Loader {
        active: root.kind === "notes" && root.page !== null
        visible: active
        width: root.width
        sourceComponent: MeetingNotesView {
            width: root.width
            notes: root.page.notes
        }
    }
    Loader {
        active: root.kind === "prepSteps" && root.page !== null && root.page.prepSteps !== null
        visible: active
        width: root.width
        sourceComponent: PrepStepsEditor {
            width: root.width
            editor: root.page.prepSteps
        }
    }
    Component {
        id: driveRow
        PersonPageDriveRow {
            page: root.page
            room: root.width
        }
    }
    Component {
        id: rowMenu
        RowMenu {
            onClosed: destroy()
        }
    }

    // Nothing open.
    Text {
        visible: root.kind === "empty"
        width: root.width
        topPadding: 24
        bottomPadding: 24
        horizontalAlignment: Text.AlignHCenter
        text: root.kind === "empty" ? root.title : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Paper.inkSoft
        font.pointSize: 13 * Theme.pointScale
    }
}
