import QtQuick
import Brenvix

// The plan the system wrote for a card, asking whether to send it to a
// coding agent: the plan (under the game plan, a link that shows it), then
// "Send this to …" with a button per agent that can take the card, and
// putting the plan away. Texts and choices come from AgentPlanAskModel.
Column {
    id: root

    property AgentPlanAskModel ask
    // The plan, styled text the card escaped.
    property string plan

    spacing: 6

    LinkButton {
        visible: root.ask && root.ask.planHidden
        text: root.ask ? root.ask.seePlanTitle : ""
        symbol: root.ask ? root.ask.seePlanSymbol : ""
        help: root.ask ? root.ask.seePlanHelp : ""
        font.pointSize: Theme.captionSize * Theme.pointScale
        onClicked: root.ask.showPlan()
    }

    // The plan, once asked for, comes with the card's motion (the spring,
    // or the short ease under reduced motion).
    MessageQuote {
        id: quote
        property bool settled: false
        Component.onCompleted: Qt.callLater(() => quote.settled = true)
        opacity: !root.ask || !root.ask.planHidden ? 1 : 0
        visible: opacity > 0
        enabled: !root.ask || !root.ask.planHidden
        Behavior on opacity {
            enabled: quote.settled
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
        width: root.width
        text: root.plan
        label: root.ask ? root.ask.planLabel : ""
        lines: root.ask ? root.ask.planLines : 6
    }

    Row {
        spacing: 4
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.ask ? root.ask.askText : ""
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        Repeater {
            model: root.ask ? root.ask.sendButtons : []
            QuietButton {
                required property var modelData
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.title
                help: modelData.help
                onClicked: root.ask.send(modelData.agent)
            }
        }
        QuietButton {
            anchors.verticalCenter: parent.verticalCenter
            text: root.ask ? root.ask.notForTitle : ""
            help: root.ask ? root.ask.notForHelp : ""
            onClicked: root.ask.putAway()
        }
    }
}
