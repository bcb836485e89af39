import QtQuick
import Brenvix

// The shared look of the two asking notices: the symbol and the question,
// then the row of answers, on a glass card or on a faint sea band.
//   AskingNotice { notice: <AskingNoticeModel>; look: <ListNoticesModel> }
Item {
    id: root

    required property AskingNoticeModel notice
    required property ListNoticesModel look

    implicitHeight: card.height + look.outerPadBottom
    Accessible.role: Accessible.Grouping
    Accessible.name: notice.accessibleName


    Rectangle {
        id: card
        x: root.look.outerPadX
        width: root.width - 2 * root.look.outerPadX
        height: body.implicitHeight + 2 * root.look.askPadY
        radius: root.look.radius

        GlassSurface {
            anchors.fill: parent
            visible: root.look.glassSea
            kind: GlassSurface.Card
            radius: parent.radius
        }
        color: root.look.glassSea ? "transparent"
                                  : Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.look.bandOpacity)

        Column {
            id: body
            x: root.look.askPadX
            y: root.look.askPadY
            width: card.width - 2 * root.look.askPadX
            spacing: root.look.askSpacing

            // The symbol on the question's first baseline.
            Item {
                width: parent.width
                height: question.implicitHeight
                Text {
                    id: symbol
                    anchors.baseline: question.baseline
                    text: Kit.glyph(root.notice.symbol)
                    textFormat: Text.PlainText
                    color: Paper.sea
                    font.pointSize: root.look.symbolSize * Theme.pointScale
                    Accessible.ignored: true
                }
                Text {
                    id: question
                    x: symbol.width + root.look.askHeaderSpacing
                    width: parent.width - x
                    text: root.notice.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.ink
                    font.pointSize: root.look.textSize * Theme.pointScale
                    font.weight: root.look.textWeight
                }
            }

            Row {
                leftPadding: root.look.answersIndent
                spacing: root.look.answersSpacing
                Repeater {
                    model: root.notice.answers
                    NoticeAnswerButton {
                        required property var modelData
                        required property int index
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        answer: modelData
                        noticeLook: root.look
                        onClicked: root.notice.answer(index)
                    }
                }
            }
        }
    }
}
