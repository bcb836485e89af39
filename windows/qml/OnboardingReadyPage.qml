import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The last page: the user's name, the next morning's preview and what the
// user told the app, as summary rows.
Item {
    id: root
    required property OnboardingFlow flow

    ReadyPage {
        id: page
        flow: root.flow
    }

    Column {
        id: top
        width: root.width
        spacing: page.metrics.spacing
        Heading {
            width: parent.width
            title: page.title
            detail: page.detail
        }
        FirstMorning {
            width: parent.width
            greeting: page.greeting
            when: page.when
            cards: page.cards
            sample: page.sample
            total: page.total
            note: page.note
            reading: page.reading
        }
    }

    C.ScrollView {
        id: scroller
        readonly property real room: root.height - top.height - page.metrics.spacing
        readonly property bool overflows: box.height > room
        y: top.height + page.metrics.spacing
        width: root.width
        height: Math.min(box.height, Math.max(0, room))
        contentWidth: availableWidth
        C.ScrollBar.vertical.policy: overflows ? C.ScrollBar.AlwaysOn : C.ScrollBar.AlwaysOff
        clip: true

        Rectangle {
            id: box
            width: scroller.availableWidth
            height: summary.implicitHeight
            radius: page.metrics.boxRadius
            color: Theme.hoverWash
            Column {
                id: summary
                x: page.metrics.boxPaddingX
                width: parent.width - 2 * page.metrics.boxPaddingX
                Repeater {
                    model: page.rows
                    delegate: Column {
                        required property var modelData
                        required property int index
                        width: summary.width
                        Rectangle {
                            visible: index > 0
                            x: page.metrics.dividerInset
                            width: parent.width - page.metrics.dividerInset
                            height: 1
                            color: Theme.hairline
                        }
                        SummaryRow {
                            width: parent.width
                            symbol: modelData.symbol
                            tint: modelData.tint
                            text: modelData.text
                            compact: true
                            metrics: page.metrics
                        }
                    }
                }
            }
        }
    }
}
