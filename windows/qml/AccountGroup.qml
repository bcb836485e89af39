import QtQuick
import Brenvix

// A group of the accounts page: its header (none when untitled), then one
// AccountRow per row of the group's list model, each with its controls.
// While the group stands below `shownUntil` (how far down the page is in
// view, and a little more), its rows are not made yet: it holds their
// estimated height. Once made they stay. Without `shownUntil` the rows are
// made at once.
Column {
    id: root
    property string title
    property AccountRowList rows: null
    required property AccountSettingsPage page
    property real shownUntil: Infinity
    property bool made: false
    spacing: page.rowSpacing

    // A group is never first on the page: at y 0 it is not placed yet.
    function reach() {
        if (!made && y > 0 && y <= shownUntil)
            made = true
    }
    onShownUntilChanged: reach()
    onYChanged: reach()
    Component.onCompleted: if (shownUntil === Infinity) made = true

    Text {
        visible: root.title !== ""
        width: root.width
        topPadding: 8
        text: root.title
        textFormat: Text.PlainText
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Item {
        visible: !root.made && height > 0
        width: root.width
        height: root.rows ? root.rows.count * (root.page.estimatedRowHeight + root.spacing) - root.spacing : 0
    }

    Repeater {
        model: root.made ? root.rows : null
        delegate: AccountRow {
            id: row
            required symbol
            required title
            required kind
            required detail
            required fullDetail
            required property string logo
            required property bool ink
            required property var controls
            width: root.width
            tint: Paper.sea
            logoAsset: logo
            logoInk: ink
            Repeater {
                model: row.controls
                delegate: AccountControl {
                    required property var modelData
                    control: modelData
                    page: root.page
                    menuMaker: groupMenu
                }
            }
        }
    }

    // A menu control's menu, made when it is first opened.
    Component {
        id: groupMenu
        AccountMenu { page: root.page }
    }
}
