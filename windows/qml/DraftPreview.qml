import QtQuick
import Brenvix

// The sample reply under the voice page's pills: the sample sender's head
// with a "Sample" badge, then the reply in the list card's draft box. A new
// reply cross-fades in and the card follows its height.
CardFrame {
    id: root

    property string text

    implicitWidth: look.idealWidth
    focused: true
    position: CardLook.Alone
    Accessible.role: Accessible.StaticText
    Accessible.name: look.spokenLabel

    DraftPreviewLook {
        id: look
        text: root.text
        glass: Environment.glassSea
    }

    // The head over the draft; sized at once (not at the next layout pass),
    // so that the card is as tall as its reply from its first frame.
    Item {
        width: parent.width
        height: head.height + look.spacing + box.height

        Item {
            id: head
            width: parent.width
            height: Math.max(face.height, lines.implicitHeight, badge.height)

            Item {
                id: face
                width: look.faceSize
                height: look.faceSize
                anchors.verticalCenter: parent.verticalCenter
                LogoFace {
                    anchors.fill: parent
                    visible: look.faceLogo !== ""
                    asset: look.faceLogo
                    size: look.faceSize
                }
                Avatar {
                    anchors.fill: parent
                    visible: look.faceLogo === ""
                    name: look.senderName
                    size: look.faceSize
                }
            }
            SampleSenderLines {
                id: lines
                anchors.left: face.right
                anchors.leftMargin: look.spacing
                anchors.right: badge.left
                anchors.rightMargin: look.spacing
                anchors.verticalCenter: parent.verticalCenter
            }
            Rectangle {
                id: badge
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 2 * look.badgePaddingX
                height: badgeText.implicitHeight + 2 * look.badgePaddingY
                radius: height / 2
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, look.badgeFill)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: look.badge
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: Theme.tinySize * Theme.pointScale
                    font.weight: Font.Medium
                }
            }
        }

        Rectangle {
            id: box
            y: head.height + look.spacing
            width: parent.width
            height: draft.implicitHeight + 2 * look.boxPaddingY
            radius: look.boxRadius
            color: Theme.hoverWash
            clip: true
            // Follows a new reply's height as the reply cross-fades in; the
            // first reply, and the box laid out again at another width (the
            // page made before its window has a size), take their height at
            // once.
            Behavior on height {
                enabled: crossFade.running
                NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }

            Text {
                id: draft
                x: look.boxPaddingX
                y: look.boxPaddingY
                width: box.width - 2 * look.boxPaddingX
                text: root.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.primary
                font.family: look.serifDraft ? "serif" : Qt.application.font.family
                font.pointSize: look.draftSize * Theme.pointScale
                Behavior on text {
                    SequentialAnimation {
                        id: crossFade
                        NumberAnimation { target: draft; property: "opacity"; to: 0; duration: Theme.changeDuration / 2 }
                        PropertyAction { target: draft; property: "text" }
                        NumberAnimation { target: draft; property: "opacity"; to: 1; duration: Theme.changeDuration / 2 }
                    }
                }
            }
        }
    }
}
