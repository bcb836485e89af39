import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The survey's sheet: the title, the first question's choice rows, three
// free answers that grow to three lines and then scroll, the role chips in
// a flow, and Send (Return, once the first question is answered) and
// "Not now" (Escape). The answers live in `sheet`.
Item {
    id: root
    required property SurveySheet sheet
    readonly property var look: sheet.look
    // A choice changes with a short glide, a quicker ease under reduced
    // motion.
    readonly property int choiceMs: Appearance.reduceMotion ? look.choiceReducedMs : look.choiceMs

    implicitWidth: look.width
    implicitHeight: column.implicitHeight + 2 * look.inset

    component Question: Text {
        width: column.width
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Paper.ink
        font.pointSize: root.look.questionSize * Theme.pointScale
        font.weight: Font.DemiBold
    }

    component Answer: Rectangle {
        id: answer
        property alias text: field.text
        property string label
        signal edited(string text)
        width: column.width
        radius: root.look.fieldRadius
        color: Theme.hoverWash
        // Three whole lines at most; more scrolls.
        readonly property real lineHeight: field.lineCount > 0 ? field.contentHeight / field.lineCount
                                                               : fieldMetrics.lineSpacing
        height: Math.min(field.implicitHeight, lineHeight * root.look.fieldLines + 2 * root.look.fieldInsetY)
        C.ScrollView {
            anchors.fill: parent
            clip: true
            C.TextArea {
                id: field
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                leftPadding: root.look.fieldInsetX
                rightPadding: root.look.fieldInsetX
                topPadding: root.look.fieldInsetY
                bottomPadding: root.look.fieldInsetY
                color: Paper.ink
                font.pointSize: root.look.answerSize * Theme.pointScale
                background: null
                Accessible.name: answer.label
                onTextChanged: answer.edited(text)
            }
        }
        FontMetrics {
            id: fieldMetrics
            font: field.font
        }
    }

    GlassShadow {
        anchors.fill: parent
        anchors.margins: -reach
        cornerRadius: root.look.radius
        shadowOpacity: root.look.shadowOpacity
        shadowRadius: root.look.shadowRadius
        shadowY: root.look.shadowY
    }
    GlassSurface {
        anchors.fill: parent
        kind: GlassSurface.Pane
        radius: root.look.radius
    }

    Column {
        id: column
        x: root.look.inset
        y: root.look.inset
        width: root.width - 2 * root.look.inset
        spacing: root.look.spacing

        Text {
            text: root.sheet.title
            textFormat: Text.PlainText
            color: Paper.ink
            font.pointSize: root.look.titleSize * Theme.pointScale
            font.bold: true
        }

        Question { text: root.sheet.questions[0] }
        Column {
            spacing: root.look.questionGap
            Repeater {
                model: root.sheet.feelings
                delegate: Row {
                    id: choice
                    required property string modelData
                    readonly property bool chosen: root.sheet.feeling === modelData
                    spacing: root.look.symbolGap
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData
                    Accessible.checked: chosen
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: choice.chosen ? root.sheet.chosenSymbol : root.sheet.otherSymbol
                        textFormat: Text.PlainText
                        color: choice.chosen ? Paper.sea : Paper.inkSoft
                        Behavior on color { ColorAnimation { duration: root.choiceMs } }
                        font.pointSize: root.look.answerSize * Theme.pointScale
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: choice.modelData
                        textFormat: Text.PlainText
                        color: Paper.ink
                        font.pointSize: root.look.answerSize * Theme.pointScale
                    }
                    TapHandler { onTapped: root.sheet.chooseFeeling(choice.modelData) }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }

        Column {
            width: column.width
            spacing: root.look.questionGap
            Question { text: root.sheet.questions[1] }
            Answer {
                label: root.sheet.questions[1]
                text: root.sheet.who
                onEdited: (text) => root.sheet.who = text
            }
        }
        Column {
            width: column.width
            spacing: root.look.questionGap
            Question { text: root.sheet.questions[2] }
            Answer {
                label: root.sheet.questions[2]
                text: root.sheet.benefit
                onEdited: (text) => root.sheet.benefit = text
            }
        }
        Column {
            width: column.width
            spacing: root.look.questionGap
            Question { text: root.sheet.questions[3] }
            Answer {
                label: root.sheet.questions[3]
                text: root.sheet.improve
                onEdited: (text) => root.sheet.improve = text
            }
        }

        Column {
            width: column.width
            spacing: root.look.questionGap
            Question { text: root.sheet.questions[4] }
            Flow {
                width: column.width
                spacing: root.look.questionGap
                Repeater {
                    model: root.sheet.roles
                    delegate: Rectangle {
                        id: chip
                        required property string modelData
                        readonly property bool chosen: root.sheet.role === modelData
                        width: chipText.implicitWidth + 2 * root.look.chipInsetX
                        height: chipText.implicitHeight + 2 * root.look.chipInsetY
                        radius: height / 2
                        color: chosen ? Paper.sea : Theme.hoverWash
                        Behavior on color { ColorAnimation { duration: root.choiceMs } }
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData
                        Accessible.checked: chosen
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: chip.modelData
                            textFormat: Text.PlainText
                            color: chip.chosen ? Theme.cardSurface : Paper.ink
                            font.pointSize: root.look.answerSize * Theme.pointScale
                            font.weight: chip.chosen ? Font.DemiBold : Font.Normal
                        }
                        TapHandler { onTapped: root.sheet.toggleRole(chip.modelData) }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                    }
                }
            }
        }

        Item {
            width: column.width
            height: buttons.implicitHeight + root.look.buttonsAbove
            Row {
                id: buttons
                y: root.look.buttonsAbove
                spacing: root.look.buttonGap
                PrimaryButton {
                    tint: Paper.sea
                    text: root.sheet.sendTitle
                    help: root.sheet.sendHelp
                    enabled: root.sheet.canSend
                    onClicked: root.sheet.send()
                }
                QuietButton {
                    text: root.sheet.notNowTitle
                    help: root.sheet.notNowHelp
                    onClicked: root.sheet.dismiss()
                }
            }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.visible && root.sheet.canSend
        onActivated: root.sheet.send()
    }
    Shortcut {
        sequences: ["Escape"]
        enabled: root.visible
        onActivated: root.sheet.dismiss()
    }
}
