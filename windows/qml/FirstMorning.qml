import QtQuick
import Brenvix

// The user's next morning on the ready page: a band of morning sky with the
// greeting and when the plan comes (with how many things need the user, or
// a status line under it), over the first items as card heads. Shows what
// it is given; read out as one sentence.
// `cards`: a FirstMorningCards list model; `note`: empty for none.
Rectangle {
    id: root

    property string greeting
    property string when
    property var cards: null
    property bool sample: false
    property int total: 0
    property string note
    property bool reading: false

    implicitWidth: look.idealWidth
    implicitHeight: column.implicitHeight + look.bottomPadding
    radius: look.radius
    color: Theme.hoverWash
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: look.spokenLabel

    FirstMorningLook {
        id: look
        greeting: root.greeting
        when: root.when
        total: root.total
        note: root.note
        reading: root.reading
        sample: root.sample
        firstCounterpart: root.cards ? root.cards.firstCounterpart : ""
    }

    Column {
        id: column
        width: parent.width

        // The sky, its lower corners squared off below the band.
        Item {
            width: parent.width
            height: look.headerHeight
            clip: true
            Rectangle {
                width: parent.width
                height: parent.height + look.radius
                radius: look.radius
                gradient: Gradient {
                    GradientStop { position: 0; color: look.skyTop }
                    GradientStop { position: look.headerHeight / (look.headerHeight + look.radius); color: look.skyBottom }
                }
            }
            // Shade under the words, so that they read on the warm low sky.
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, look.shade) }
                }
            }
            Column {
                id: words
                anchors.left: parent.left
                anchors.right: badge.visible ? badge.left : parent.right
                anchors.bottom: parent.bottom
                anchors.margins: look.padding
                spacing: 1
                Text {
                    width: parent.width
                    text: root.greeting
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font.pointSize: look.greetingSize * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Text {
                    id: subtitle
                    width: parent.width
                    text: look.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Qt.rgba(1, 1, 1, look.subtitleInk)
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }
            Rectangle {
                id: badge
                visible: root.sample
                anchors.right: parent.right
                anchors.rightMargin: look.padding
                // On the subtitle's baseline.
                y: words.y + subtitle.y + subtitle.baselineOffset - badgeText.baselineOffset - look.badgePaddingY
                width: badgeText.implicitWidth + 2 * look.badgePaddingX
                height: badgeText.implicitHeight + 2 * look.badgePaddingY
                radius: height / 2
                color: Qt.rgba(1, 1, 1, look.badgeFill)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: look.badge
                    textFormat: Text.PlainText
                    color: "white"
                    font.pointSize: Theme.tinySize * Theme.pointScale
                    font.weight: Font.Medium
                }
            }
        }

        Row {
            visible: look.showsNote
            x: look.padding
            topPadding: look.padding
            bottomPadding: look.padding
            spacing: look.noteSpacing
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph(look.noteSymbol)
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: look.noteSize(Theme.typeSize) * Theme.pointScale
            }
            // A reading count rolls up in place as it grows.
            ChangingText {
                width: root.width - 2 * look.padding - x
                anchors.verticalCenter: parent.verticalCenter
                text: root.note
                countsUp: true
                color: Theme.secondary
                font.pointSize: look.noteSize(Theme.typeSize) * Theme.pointScale
            }
        }

        Repeater {
            model: root.cards
            delegate: Item {
                id: row
                required property string counterpart
                required property string title
                required property string faceLogo
                required property bool faceInk
                required property string faceSymbol

                width: column.width
                height: Math.max(face.height, head.implicitHeight) + 2 * look.rowPaddingY

                Item {
                    id: face
                    x: look.rowPaddingX
                    width: look.faceSize
                    height: look.faceSize
                    anchors.verticalCenter: parent.verticalCenter
                    LogoFace {
                        anchors.fill: parent
                        visible: row.faceLogo !== ""
                        asset: row.faceLogo
                        ink: row.faceInk
                        size: look.faceSize
                    }
                    Avatar {
                        anchors.fill: parent
                        visible: row.faceLogo === ""
                        name: row.counterpart
                        symbol: row.faceSymbol
                        size: look.faceSize
                    }
                }
                Column {
                    id: head
                    anchors.left: face.right
                    anchors.leftMargin: look.rowSpacing
                    anchors.right: parent.right
                    anchors.rightMargin: look.rowPaddingX
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1
                    Text {
                        width: parent.width
                        text: row.counterpart
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.primary
                        font.pointSize: look.counterpartSize * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    Text {
                        width: parent.width
                        text: row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.secondary
                        font.pointSize: Theme.bodySize * Theme.pointScale
                    }
                }
            }
        }
    }

    // The edge, over everything.
    Rectangle {
        anchors.fill: parent
        radius: look.radius
        color: "transparent"
        border.width: 1
        border.color: Theme.hairline
    }
}
