import QtQuick
import Brenvix

// How the morning plan will greet the user: the greeting over a dawn sky,
// and the first sample message under it. Not read out.
Rectangle {
    id: root

    // The name page's texts.
    required property OnboardingName page

    implicitHeight: sky.height + sender.height
    radius: page.layout.cardRadius
    color: Theme.hoverWash
    border.width: root.page.layout.edge
    border.color: Theme.hairline
    clip: true
    Accessible.ignored: true

    Rectangle {
        id: sky
        width: root.width
        height: root.page.layout.skyHeight
        radius: root.radius
        gradient: Gradient {
            GradientStop { position: 0; color: root.page.layout.skyTop }
            GradientStop { position: 1; color: root.page.layout.skyBottom }
        }
        // Square lower corners: the sky meets the sender's band.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: root.page.layout.skyBottom
        }

        // A shade under the words, so that white reads on the dawn.
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: root.page.layout.skyShade }
            }
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: root.page.layout.skyPad
            spacing: root.page.layout.skyLineGap

            Text {
                id: greeting
                width: parent.width
                text: root.page.greeting
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.family: Theme.font(Theme.RoundedTitleFont).family
                font.pixelSize: root.page.layout.greetingSize
                font.weight: Font.DemiBold
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation {
                            target: greeting
                            property: "opacity"
                            to: 0.4
                            duration: Theme.pressDuration / 2
                        }
                        PropertyAction {}
                        NumberAnimation {
                            target: greeting
                            property: "opacity"
                            to: 1
                            duration: Theme.pressDuration / 2
                        }
                    }
                }
            }
            Text {
                width: parent.width
                text: root.page.greetingDetail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, root.page.layout.greetingDetailOpacity)
                font.pixelSize: Theme.captionSize
            }
        }
    }

    Row {
        id: sender
        y: sky.height
        x: root.page.layout.senderPad
        width: root.width - 2 * root.page.layout.senderPad
        height: Math.max(face.height, lines.implicitHeight) + 2 * root.page.layout.senderPad
        spacing: root.page.layout.senderGap

        TourFace {
            id: face
            anchors.verticalCenter: parent.verticalCenter
            name: root.page.senderName
            logo: root.page.senderLogo
            size: root.page.layout.faceSize
        }
        Column {
            id: lines
            anchors.verticalCenter: parent.verticalCenter
            width: sender.width - face.width - age.width - 2 * sender.spacing
            spacing: root.page.layout.senderLineGap
            Text {
                width: parent.width
                text: root.page.senderName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Paper.ink
                font.pixelSize: root.page.layout.senderSize
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                text: root.page.senderSubject
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.inkSecondary
                font.pixelSize: Theme.captionSize
            }
        }
        Text {
            id: age
            anchors.verticalCenter: parent.verticalCenter
            text: root.page.senderAge
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pixelSize: Theme.captionSize
        }
    }
}
