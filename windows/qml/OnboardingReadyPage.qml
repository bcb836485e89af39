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
        spacing: 14
        Heading {
            width: parent.width
            title: page.title
            detail: page.detail
            glass: root.flow.glass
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
        readonly property real room: root.height - top.height - 14
        readonly property bool overflows: box.height > room
        y: top.height + 14
        width: root.width
        height: Math.min(box.height, Math.max(0, room))
        contentWidth: availableWidth
        C.ScrollBar.vertical.policy: overflows ? C.ScrollBar.AlwaysOn : C.ScrollBar.AlwaysOff
        clip: true

        Rectangle {
            id: box
            width: scroller.availableWidth
            height: summary.implicitHeight
            radius: 14
            color: Theme.hoverWash
            Column {
                id: summary
                x: 12
                width: parent.width - 24
                Repeater {
                    model: page.rows
                    delegate: Column {
                        required property var modelData
                        required property int index
                        width: summary.width
                        Rectangle {
                            visible: index > 0
                            x: 40
                            width: parent.width - 40
                            height: 1
                            color: Theme.hairline
                        }
                        SummaryRow {
                            width: parent.width
                            symbol: modelData.symbol
                            tint: modelData.tint
                            text: modelData.text
                            compact: true
                        }
                    }
                }
            }
        }
    }
}
