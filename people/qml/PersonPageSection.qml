import QtQuick
import Brenvix

// One block of a person's page: its heading and its rows, drawn by the
// block's kind (meetings ahead, open items, last exchanges, meetings
// together, files shared in Drive, what happened lately, or the line that
// nothing is open). Rows reach 12 points past the column on both sides. A
// block's rows are kept by place, so another person's rows reuse them.
Column {
    id: root

    property PersonPageModel page
    required property string kind
    required property string title
    required property PageBlockRows rows

    readonly property real reach: page ? page.rowReach : 0

    spacing: kind === "items" ? 2 : 6

    SectionLabel {
        visible: root.kind !== "empty"
        width: parent.width
        glassSea: true
        title: root.kind !== "empty" ? root.title : ""
    }

    Repeater {
        model: root.kind !== "empty" ? root.rows : null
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
            width: root.width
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
