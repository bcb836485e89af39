import QtQuick
import QtQuick.Templates as T
import Brenvix

// "Work days" and a round button for each day of the week, in the order of
// the user's week; a filled circle is a work day. A click adds or takes out
// the day (never the last one) in the settings of the flow's model.
Row {
    id: root

    property OnboardingFlow flow

    spacing: days.spacing

    WorkDaysRow {
        id: days
        flow: root.flow
    }
    Text {
        width: days.labelWidth
        anchors.verticalCenter: parent.verticalCenter
        text: days.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.secondary
        font.pointSize: Theme.tinySize * Theme.pointScale
        font.weight: Font.DemiBold
    }
    Repeater {
        model: days
        delegate: T.AbstractButton {
            id: day
            required property int weekday
            required property string letter
            required property string name
            required property bool selected

            width: days.buttonSize
            height: days.buttonSize
            hoverEnabled: true
            Accessible.name: day.name
            Accessible.selected: day.selected
            onClicked: days.toggle(day.weekday)

            PointingHand {}

            PlainToolTip {
                visible: day.hovered
                text: day.name
            }
            background: Rectangle {
                radius: width / 2
                color: day.selected ? Paper.sea : Theme.hoverWash
                border.width: day.selected ? 0 : 1
                border.color: Theme.hairline
                Behavior on color {
                    ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
                }
            }
            contentItem: Text {
                text: day.letter
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: day.selected ? Theme.cardSurface : Theme.secondary
                font.pointSize: days.letterSize(Theme.typeSize) * Theme.pointScale
                font.weight: Font.DemiBold
            }
        }
    }
}
