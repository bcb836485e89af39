import QtQuick
import QtQuick.Layouts

// The plain look: the not-connected sentence, or the small, medium or large
// layout of what needs the user.
Item {
    id: view
    required property var entry
    signal opened(string link)

    component Stale: WidgetText {
        visible: view.entry.stale !== ""
        Layout.fillWidth: true
        maximumLineCount: 2
        text: view.entry.stale
        color: view.entry.inkFaint
        font.pixelSize: view.entry.m.staleFont
    }
    component Summary: ColumnLayout {
        spacing: 0
        BrandRow { entry: view.entry }
        Item { Layout.minimumHeight: view.entry.m.stackSpacer; Layout.fillHeight: true }
        PlainHeadline { entry: view.entry }
        Item { Layout.minimumHeight: view.entry.m.stackSpacer; Layout.fillHeight: true }
        Loader {
            active: view.entry.meeting.name !== undefined
            visible: active
            Layout.fillWidth: true
            sourceComponent: MeetingLine { entry: view.entry; meeting: view.entry.meeting; maxWidth: view.entry.layout === "small" ? view.width : view.entry.m.mediumSummaryWidth }
        }
        Stale {}
    }

    Loader {
        anchors.fill: parent
        sourceComponent: view.entry.layout === "notConnected" ? notConnected
                       : view.entry.layout === "small" ? small
                       : view.entry.layout === "large" ? large : medium
    }

    Component {
        id: notConnected
        ColumnLayout {
            spacing: view.entry.m.notConnectedSpacing
            BrandRow { entry: view.entry }
            Item { Layout.fillHeight: true }
            WidgetText {
                Layout.fillWidth: true
                maximumLineCount: 4
                text: view.entry.notConnected
                color: view.entry.inkSoft
                font.pixelSize: view.entry.m.captionFont
            }
        }
    }
    Component {
        id: small
        Summary {}
    }
    Component {
        id: medium
        RowLayout {
            spacing: view.entry.m.mediumSpacing
            Summary {
                Layout.preferredWidth: view.entry.m.mediumSummaryWidth
                Layout.maximumWidth: view.entry.m.mediumSummaryWidth
                Layout.fillHeight: true
            }
            PlainRows {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                entry: view.entry
                onOpened: link => view.opened(link)
            }
        }
    }
    Component {
        id: large
        ColumnLayout {
            spacing: view.entry.m.largeSpacing
            RowLayout {
                Layout.fillWidth: true
                Column {
                    Layout.alignment: Qt.AlignTop
                    spacing: 4
                    BrandRow { entry: view.entry }
                    PlainHeadline { entry: view.entry; oneLine: true }
                }
                Item { Layout.fillWidth: true }
                Loader {
                    Layout.alignment: Qt.AlignTop
                    Layout.maximumWidth: view.entry.m.largeMeetingWidth
                    active: view.entry.meeting.name !== undefined
                    visible: active
                    sourceComponent: MeetingLine { entry: view.entry; meeting: view.entry.meeting }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: view.entry.rule
                opacity: view.entry.m.dividerOpacity
            }
            PlainRows {
                Layout.fillWidth: true
                entry: view.entry
                onOpened: link => view.opened(link)
            }
            Item { Layout.fillHeight: true }
            RowLayout {
                visible: view.entry.free !== ""
                Layout.fillWidth: true
                spacing: 4
                WidgetText {
                    text: view.entry.freeGlyph
                    color: view.entry.seaglass
                    font.pixelSize: view.entry.m.captionFont
                }
                WidgetText {
                    Layout.fillWidth: true
                    text: view.entry.free
                    color: view.entry.ok
                    font.pixelSize: view.entry.m.captionFont
                    font.weight: Font.Medium
                }
            }
            RowLayout {
                Layout.fillWidth: true
                visible: view.entry.waiting !== "" || view.entry.stale !== ""
                WidgetText {
                    visible: view.entry.waiting !== ""
                    text: view.entry.waitingGlyph
                    color: view.entry.inkSoft
                    font.pixelSize: view.entry.m.captionFont
                }
                WidgetText {
                    visible: view.entry.waiting !== ""
                    text: view.entry.waiting
                    color: view.entry.inkSoft
                    font.pixelSize: view.entry.m.captionFont
                }
                Item { Layout.fillWidth: true }
                WidgetText {
                    visible: view.entry.stale !== ""
                    text: view.entry.stale
                    color: view.entry.inkFaint
                    font.pixelSize: view.entry.m.staleFont
                }
            }
        }
    }
}
