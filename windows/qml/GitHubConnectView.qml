import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Layouts
import Brenvix

// GitHub's sign-in sheet: the heading, the status area (the failure, the
// progress row while a code is asked for, the code block or the repository
// block) and the button row. Every text, choice and number comes from the
// sheet's model.
FocusScope {
    id: root
    required property GitHubSheetModel sheet

    implicitWidth: sheet.width
    implicitHeight: column.implicitHeight + 2 * sheet.padding
    width: sheet.width

    Keys.onEscapePressed: root.sheet.close()

    component ProgressRow: Row {
        id: progress
        property alias text: label.text
        property int gap
        spacing: gap
        C.BusyIndicator {
            running: progress.visible
            width: 14
            height: 14
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }

    Column {
        id: column
        x: root.sheet.padding
        y: root.sheet.padding
        width: root.sheet.width - 2 * root.sheet.padding
        spacing: root.sheet.spacing

        Column {
            width: parent.width
            spacing: root.sheet.headingSpacing
            Text {
                width: parent.width
                text: root.sheet.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.primary
                font.pointSize: root.sheet.titleSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                text: root.sheet.intro
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: root.sheet.textSize * Theme.pointScale
            }
        }

        Text {
            visible: root.sheet.state === "failed"
            width: parent.width
            text: root.sheet.failed
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.coral
            font.pointSize: root.sheet.textSize * Theme.pointScale
        }

        ProgressRow {
            visible: root.sheet.state === "asking"
            text: root.sheet.askingText
            gap: root.sheet.progressSpacing
        }

        Column {
            visible: root.sheet.state === "code"
            width: parent.width
            spacing: root.sheet.blockSpacing
            Text {
                text: root.sheet.codeHeading
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: root.sheet.textSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            RowLayout {
                width: parent.width
                spacing: root.sheet.blockRowSpacing
                Rectangle {
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: codeText.implicitWidth + 2 * root.sheet.codePaddingX
                    implicitHeight: codeText.implicitHeight + 2 * root.sheet.codePaddingY
                    radius: root.sheet.codeRadius
                    color: Theme.hoverWash
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.sheet.codeLabel
                    Text {
                        id: codeText
                        anchors.centerIn: parent
                        text: root.sheet.code
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.family: root.sheet.codeFamily
                        font.pointSize: root.sheet.codeSize * Theme.pointScale
                        font.weight: Font.DemiBold
                        font.letterSpacing: root.sheet.codeLetterSpacing
                        Accessible.ignored: true
                    }
                }
                Column {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 4
                    Text {
                        width: parent.width
                        text: root.sheet.copiedText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.secondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    LinkButton {
                        titleSize: Theme.captionSize
                        text: root.sheet.openAgainTitle
                        help: root.sheet.openAgainHelp
                        tint: Paper.sea
                        onClicked: root.sheet.openVerificationAgain()
                    }
                }
            }
            ProgressRow {
                text: root.sheet.waitingText
                gap: root.sheet.progressSpacing
            }
        }

        Column {
            visible: root.sheet.state === "repositories"
            width: parent.width
            spacing: root.sheet.blockSpacing
            Text {
                text: root.sheet.repositoriesHeading
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: root.sheet.textSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                text: root.sheet.repositoriesText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: root.sheet.textSize * Theme.pointScale
            }
            Row {
                spacing: root.sheet.blockRowSpacing
                PrimaryButton {
                    anchors.verticalCenter: parent.verticalCenter
                    tint: Paper.sea
                    text: root.sheet.chooseTitle
                    help: root.sheet.chooseHelp
                    onClicked: root.sheet.chooseRepositories()
                }
                ProgressRow {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.sheet.choiceWaitingText
                    gap: root.sheet.progressSpacing
                }
            }
        }

        RowLayout {
            width: parent.width
            spacing: root.sheet.buttonSpacing
            LinkButton {
                Layout.alignment: Qt.AlignVCenter
                titleSize: Theme.captionSize
                text: root.sheet.tokenTitle
                help: root.sheet.tokenHelp
                tint: Paper.sea
                onClicked: root.sheet.useToken()
            }
            Item {
                Layout.fillWidth: true
            }
            PrimaryButton {
                Layout.alignment: Qt.AlignVCenter
                visible: root.sheet.offersTryAgain
                tint: Paper.sea
                text: root.sheet.tryAgainTitle
                help: root.sheet.tryAgainHelp
                onClicked: root.sheet.tryAgain()
            }
            QuietButton {
                Layout.alignment: Qt.AlignVCenter
                tint: Paper.sea
                text: root.sheet.closeTitle
                help: root.sheet.closeHelp
                onClicked: root.sheet.close()
            }
        }
    }
}
