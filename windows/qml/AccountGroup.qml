import QtQuick
import Brenvix

// A group of the accounts page: its header (none when empty), then one
// AccountRow per row the page gives, each with its controls.
Column {
    id: root
    property string title
    property var rows: []
    required property AccountSettingsPage page
    spacing: page.rowSpacing

    Text {
        visible: root.title !== ""
        width: root.width
        topPadding: 8
        text: root.title
        textFormat: Text.PlainText
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
        font.weight: Font.DemiBold
    }

    Repeater {
        model: root.rows
        delegate: AccountRow {
            id: row
            required property var modelData
            width: root.width
            tint: Paper.sea
            symbol: modelData.symbol
            logoAsset: modelData.logo
            logoInk: modelData.ink
            kind: modelData.kind
            title: modelData.title
            detail: modelData.detail
            fullDetail: modelData.fullDetail
            Repeater {
                model: row.modelData.controls
                delegate: AccountControl {
                    required property var modelData
                    control: modelData
                    page: root.page
                }
            }
        }
    }
}
