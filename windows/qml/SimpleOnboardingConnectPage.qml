import QtQuick
import Brenvix

// The simple first run's connect page: the title, one row each for Gmail,
// Slack and the coding agents, then the reading line and the terms line.
Item {
    id: page
    required property SimpleOnboardingFlow flow

    implicitHeight: column.implicitHeight

    SimpleOnboardingConnect {
        id: connect
        flow: page.flow
    }

    component ConnectedMark: Text {
        property real size: 12.5
        property string name
        text: Kit.glyph("checkmark.circle.fill") + " " + name
        textFormat: Text.PlainText
        color: Paper.seaglassInk
        font.pointSize: size * Theme.pointScale
        font.weight: Font.DemiBold
    }

    Column {
        id: column
        width: page.width
        spacing: connect.spacing

        SimpleOnboardingHeading {
            width: parent.width
            title: connect.title
        }
        Column {
            width: parent.width
            spacing: connect.rowSpacing

            SimpleOnboardingConnectRow {
                width: parent.width
                symbol: "envelope"
                title: connect.gmailTitle
                detail: connect.gmailDetail
                ConnectedMark {
                    visible: connect.gmailTrailing === "connected"
                    name: connect.connectedTitle
                }
                PrimaryButton {
                    visible: connect.gmailTrailing === "signIn"
                    text: connect.gmailButtonTitle
                    help: connect.gmailButtonHelp
                    tint: Paper.sea
                    onClicked: connect.pressGmail()
                }
                SoftButton {
                    visible: connect.gmailTrailing === "setUp"
                    text: connect.gmailButtonTitle
                    help: connect.gmailButtonHelp
                    tint: Paper.sea
                    onClicked: connect.pressGmail()
                }
            }
            SimpleOnboardingConnectRow {
                width: parent.width
                symbol: "number"
                title: connect.slackTitle
                ConnectedMark {
                    visible: connect.slackConnected
                    name: connect.connectedTitle
                }
                SoftButton {
                    visible: !connect.slackConnected
                    enabled: connect.slackEnabled
                    text: connect.setUpTitle
                    help: connect.slackHelp
                    tint: Paper.sea
                    onClicked: connect.pressSlack()
                }
            }
            Column {
                width: parent.width
                spacing: connect.lineSpacing
                SimpleOnboardingConnectRow {
                    width: parent.width
                    symbol: "terminal"
                    title: connect.agentsTitle
                    Row {
                        spacing: 6
                        Repeater {
                            model: connect.agents
                            delegate: Item {
                                id: agent
                                required property var modelData
                                width: agent.modelData.setUp ? mark.implicitWidth : button.implicitWidth
                                height: agent.modelData.setUp ? mark.implicitHeight : button.implicitHeight
                                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                ConnectedMark {
                                    id: mark
                                    visible: agent.modelData.setUp
                                    size: 12
                                    name: agent.modelData.name
                                }
                                SoftButton {
                                    id: button
                                    visible: !agent.modelData.setUp
                                    enabled: agent.modelData.enabled
                                    text: agent.modelData.name
                                    help: agent.modelData.help
                                    tint: Paper.sea
                                    onClicked: connect.pressAgent(agent.modelData.source)
                                }
                            }
                        }
                    }
                }
                AgentSetupNoteLabel {
                    visible: connect.note !== ""
                    width: parent.width
                    note: connect.noteView
                }
            }
        }
        Column {
            width: parent.width
            spacing: connect.lineSpacing
            InboxReadingLine {
                width: parent.width
                words: connect.statusText
                symbol: connect.statusSymbol
                found: connect.statusFound
            }
            Flow {
                width: parent.width
                spacing: 3
                Text {
                    text: connect.termsOpening
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                LinkButton {
                    text: connect.termsTitle
                    help: connect.termsHelp
                    tint: Paper.sea
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    onClicked: connect.openTerms()
                }
                Text {
                    text: connect.andWord
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                LinkButton {
                    text: connect.privacyTitle
                    help: connect.privacyHelp
                    tint: Paper.sea
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    onClicked: connect.openPrivacy()
                }
            }
        }
    }
}
