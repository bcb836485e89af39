import QtQuick
import Brenvix

// The sample morning: the tag, the lead card open with its draft and its
// pretend send, and the other sample cards as rows.
Column {
    id: root

    required property SamplePage page
    // The lead card's button, so the page can give it the keyboard.
    readonly property Item sendButton: sendButton

    readonly property var metrics: page.metrics

    spacing: metrics.morningSpacing

    Row {
        spacing: root.metrics.faceGap
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: tagText.implicitWidth + 2 * root.metrics.tagPaddingX
            height: tagText.implicitHeight + 2 * root.metrics.tagPaddingY
            radius: height / 2
            color: Qt.alpha(Theme.primary, root.metrics.tagWash)
            Text {
                id: tagText
                anchors.centerIn: parent
                text: root.page.tag
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: Theme.tinySize * Theme.pointScale
                font.weight: Font.Medium
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: opacity > 0
            opacity: root.page.sent ? 1 : 0
            text: Kit.glyph("paperplane.fill") + "  " + root.page.sentLabel
            textFormat: Text.PlainText
            color: Paper.seaglassInk
            font.pointSize: Theme.captionSize * Theme.pointScale
            Behavior on opacity { NumberAnimation { duration: Appearance.reduceMotion ? root.metrics.quickFade : root.metrics.fade; easing.type: Easing.InOutQuad } }
        }
    }

    // The lead card fades in; once sent it fades out moving off to the
    // leading edge, its whole width, and the rows below stay where they are
    // until it has gone.
    CardFrame {
        id: lead
        objectName: "sampleLead"
        width: root.width
        visible: opacity > 0
        enabled: root.page.hasLead
        opacity: root.page.hasLead ? 1 : 0
        transform: EdgeMove {
            item: lead
            edge: Qt.LeftEdge
            away: root.page.hasLead ? 0 : 1
            Behavior on away { NumberAnimation { duration: Appearance.reduceMotion ? 0 : root.metrics.fade; easing.type: Easing.OutCubic } }
        }
        focused: true
        Behavior on opacity { NumberAnimation { duration: Appearance.reduceMotion ? root.metrics.quickFade : root.metrics.fade; easing.type: Easing.InOutQuad } }
        Column {
            width: parent.width
            spacing: root.metrics.leadSpacing
            SampleCardHead {
                width: parent.width
                metrics: root.metrics
                counterpart: root.page.leadCounterpart
                title: root.page.leadTitle
                symbol: root.page.leadSymbol
                logo: root.page.leadLogo
                logoInk: root.page.leadLogoInk
            }
            Text {
                width: parent.width
                visible: text !== ""
                text: root.page.leadDraft
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: root.metrics.draftLines
                elide: Text.ElideRight
                color: Paper.ink
                font.family: Environment.glassSea ? Qt.application.font.family : "serif"
                font.pointSize: root.metrics.draftSize * Theme.pointScale
            }
            PrimaryButton {
                id: sendButton
                text: root.page.sendTitle
                shortcut: "↩"
                tint: Paper.sea
                help: root.page.sendHelp
                focus: true
                onClicked: root.page.send()
                Keys.onReturnPressed: root.page.send()
                Keys.onEnterPressed: root.page.send()
            }
        }
    }

    Repeater {
        model: root.page.others
        delegate: CardFrame {
            id: row
            required property string counterpart
            required property string title
            required property string symbol
            required property string logo
            required property bool logoInk
            width: root.width
            SampleCardHead {
                width: parent.width
                metrics: root.metrics
                counterpart: row.counterpart
                title: row.title
                symbol: row.symbol
                logo: row.logo
                logoInk: row.logoInk
            }
        }
    }
}
