import QtQuick
import Brenvix

// The week strip: the chart of what went out on each work day so far, with
// the narrow day letters under it, the first at the leading edge and the
// last at the trailing one. Screen readers hear the week as one sentence.
Item {
    id: root

    // Maps {day, wentOut, brenvix} (weekVeskDayList), earliest first.
    property var days: []
    implicitWidth: 240
    implicitHeight: vesk.margin + chart.height + vesk.letterGap + letters.height + vesk.margin
    Accessible.role: Accessible.Graphic
    Accessible.name: vesk.accessibilityText

    Item {
        id: chart
        y: vesk.margin
        width: root.width
        height: vesk.chartHeight
        WeekVesk {
            id: vesk
            objectName: "weekVesk"
            x: -bleed
            y: -bleed
            width: chart.width + 2 * bleed
            height: chart.height + 2 * bleed
            days: root.days
            lineColor: Paper.paperAliasColorA
            dotColor: Paper.seaglass
        }
    }

    Row {
        id: letters
        y: chart.y + chart.height + vesk.letterGap
        x: vesk.letters.length > 1 ? 0 : (root.width - width) / 2
        spacing: vesk.letters.length > 1 ? Math.max(0, (root.width - lettersWidth) / (vesk.letters.length - 1)) : 0
        property real lettersWidth: {
            let sum = 0
            for (let i = 0; i < children.length; ++i)
                if (children[i].isLetter)
                    sum += children[i].implicitWidth
            return sum
        }
        Repeater {
            model: vesk.letters
            delegate: Text {
                required property string modelData
                readonly property bool isLetter: true
                Accessible.ignored: true
                text: modelData
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
    }
}
