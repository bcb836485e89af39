import QtQuick
import QtQuick.Layouts

// The glass look: the day's headline, the first item on lifted glass and the
// list rows under it, the counts, the meeting and the stale notice, in the
// inks of the sky's phase.
Item {
    id: view
    required property var entry
    signal opened(string link)

    component Headline: WidgetText {
        Layout.fillWidth: true
        maximumLineCount: view.entry.headlineLines
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: view.entry.headlineSize * 0.8
        text: view.entry.headline
        color: view.entry.primary
        font.pixelSize: view.entry.headlineSize
        font.weight: Font.Bold
    }
    component Counts: WidgetText {
        Layout.fillWidth: true
        maximumLineCount: 2
        text: view.entry.counts
        color: view.entry.secondary
        font.pixelSize: view.entry.m.countsFont
        font.weight: Font.Medium
    }
    component Stale: WidgetText {
        visible: view.entry.stale !== ""
        Layout.fillWidth: true
        maximumLineCount: 2
        text: view.entry.stale
        color: view.entry.secondary
        font.pixelSize: view.entry.m.staleFont
    }
    component Meeting: Loader {
        id: meetingBlock
        property real maxWidth: view.entry.m.largeMeetingWidth
        active: view.entry.meeting.name !== undefined
        visible: active
        sourceComponent: MeetingLine {
            entry: view.entry
            meeting: view.entry.meeting
            showIcon: false
            ink: view.entry.primary
            owedInk: view.entry.secondary
            fontSize: view.entry.m.meetingFont
            weight: Font.DemiBold
            maxWidth: meetingBlock.maxWidth
        }
    }
    component ItemRow: GlassRowView {
        Layout.fillWidth: true
        entry: view.entry
        modelData: view.entry.item
        onOpened: link => view.opened(link)
    }
    component Overflow: WidgetText {
        visible: view.entry.overflow !== ""
        Layout.fillWidth: true
        leftPadding: view.entry.m.overflowIndentGlass
        text: view.entry.overflow
        color: view.entry.secondary
        font.pixelSize: view.entry.m.overflowFont
        font.weight: Font.Medium
    }

    readonly property bool hasItem: entry.item.name !== undefined

    Loader {
        anchors.fill: parent
        sourceComponent: view.entry.layout === "small" ? small : view.entry.layout === "large" ? large : medium
    }

    Component {
        id: small
        ColumnLayout {
            spacing: 0
            Headline {}
            Item { Layout.minimumHeight: view.entry.m.stackSpacer; Layout.fillHeight: true }
            Loader {
                Layout.fillWidth: true
                sourceComponent: view.hasItem ? smallItem : smallCounts
            }
            Stale {}
        }
    }
    Component { id: smallItem; GlassRowView { entry: view.entry; modelData: view.entry.item; onOpened: link => view.opened(link) } }
    Component { id: smallCounts; Counts {} }
    Component {
        id: medium
        RowLayout {
            spacing: view.entry.m.glassMediumSpacing
            ColumnLayout {
                Layout.preferredWidth: view.entry.m.glassSummaryWidth
                Layout.maximumWidth: view.entry.m.glassSummaryWidth
                Layout.fillHeight: true
                spacing: 0
                Headline {}
                Item { Layout.minimumHeight: view.entry.m.stackSpacer; Layout.fillHeight: true }
                Meeting { Layout.fillWidth: true; maxWidth: view.entry.m.glassSummaryWidth }
                Stale {}
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                spacing: view.entry.m.listStackSpacing
                ItemRow { visible: view.hasItem }
                Overflow {}
                Counts { visible: !view.hasItem }
                Item { Layout.fillHeight: true }
            }
        }
    }
    Component {
        id: large
        ColumnLayout {
            spacing: view.entry.m.glassLargeSpacing
            RowLayout {
                Layout.fillWidth: true
                spacing: view.entry.m.glassLargeSpacing
                Headline { Layout.alignment: Qt.AlignTop }
                Meeting { Layout.alignment: Qt.AlignTop | Qt.AlignRight; Layout.maximumWidth: view.entry.m.largeMeetingWidth }
            }
            ItemRow { visible: view.hasItem }
            ColumnLayout {
                visible: view.entry.listRows.length > 0
                Layout.fillWidth: true
                spacing: view.entry.m.listStackSpacing
                Repeater {
                    model: view.entry.listRows
                    delegate: GlassRowView {
                        Layout.fillWidth: true
                        entry: view.entry
                        listRow: true
                        onOpened: link => view.opened(link)
                    }
                }
            }
            Overflow {}
            Counts { visible: !view.hasItem }
            Item { Layout.fillHeight: true }
            RowLayout {
                Layout.fillWidth: true
                visible: view.entry.waiting !== "" || view.entry.stale !== ""
                WidgetText {
                    visible: view.entry.waiting !== ""
                    text: view.entry.waitingGlyph
                    color: view.entry.secondary
                    font.pixelSize: view.entry.m.captionFont
                }
                WidgetText {
                    visible: view.entry.waiting !== ""
                    text: view.entry.waiting
                    color: view.entry.secondary
                    font.pixelSize: view.entry.m.captionFont
                }
                Item { Layout.fillWidth: true }
                WidgetText {
                    visible: view.entry.stale !== ""
                    text: view.entry.stale
                    color: view.entry.secondary
                    font.pixelSize: view.entry.m.staleFont
                }
            }
        }
    }
}
