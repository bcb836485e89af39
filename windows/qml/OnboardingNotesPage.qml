import QtQuick
import QtQuick.Layouts
import Brenvix

// One notification each morning: what it will look like, the desktop's
// answer to the request, and in the plain look the midday check-in.
ComposedPage {
    id: root
    required property OnboardingFlow flow

    OnboardingNotesView {
        id: view
        flow: root.flow
    }

    title: view.title
    detail: view.detail

    // The sample morning notification.
    Item {
        width: root.width
        implicitHeight: previewRow.implicitHeight + 2 * view.previewPadding
        Accessible.role: Accessible.StaticText
        Accessible.name: view.previewAccessible

        CardSurface {
            anchors.fill: parent
            anchors.margins: -margin
            fill: Paper.panelOpaqueSurface
            radii: [view.previewRadius]
            border: Theme.hairline
            borderWidth: 1
            shadow: view.previewShadow
            shadowRadius: view.previewShadowRadius
            shadowY: view.previewShadowY
        }

        RowLayout {
            id: previewRow
            anchors.fill: parent
            anchors.margins: view.previewPadding
            spacing: view.previewGap

            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: view.iconSize
                Layout.preferredHeight: view.iconSize
                radius: view.iconRadius
                gradient: Gradient {
                    GradientStop { position: 0; color: view.iconTop }
                    GradientStop { position: 1; color: view.iconBottom }
                }
                BrandMarkItem {
                    anchors.fill: parent
                    anchors.margins: view.markInset
                    color: view.iconMark
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 3
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        Accessible.ignored: true
                    text: view.previewTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.primary
                        font.pointSize: Theme.textSize(Theme.Body, Theme.typeSize) * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    Text {
                        Accessible.ignored: true
                    text: view.previewTime
                        textFormat: Text.PlainText
                        color: Theme.secondary
                        font.pointSize: Theme.textSize(Theme.Label, Theme.typeSize) * Theme.pointScale
                    }
                }
                Text {
                    Layout.fillWidth: true
                    Accessible.ignored: true
                    text: view.previewMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.secondary
                    font.pointSize: Theme.textSize(Theme.Row, Theme.typeSize) * Theme.pointScale
                }
            }
        }
    }

    // The desktop's answer: it comes in with the change's motion.
    Text {
        opacity: view.outcome === "on" ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        width: root.width
        text: Kit.glyph(view.onSymbol) + " " + view.onText
        textFormat: Text.PlainText
        color: Paper.seaglassInk
        font.pointSize: Theme.textSize(Theme.Body, Theme.typeSize) * Theme.pointScale
        font.weight: Font.DemiBold
    }
    Column {
        opacity: view.outcome === "off" ? 1 : 0
        visible: opacity > 0
        enabled: view.outcome === "off"
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        width: root.width
        spacing: view.rowSpacing
        Row {
            spacing: view.rowSpacing
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph(view.offSymbol) + " " + view.offText
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            QuietButton {
                anchors.verticalCenter: parent.verticalCenter
                visible: view.settingsShown
                text: view.settingsTitle
                help: view.settingsHelp
                tint: Paper.sea
                onClicked: view.openSettings()
            }
        }
        Text {
            visible: !view.settingsShown
            width: root.width
            text: view.settingsNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }

    // The midday check-in, when the flow has no page of its own for it.
    OnboardingSwitch {
        visible: view.middayShown
        on: view.middayOn
        title: view.middayTitle
        detail: view.middayDetail
        help: view.middayHelp
        onFlipped: on => view.setMidday(on)
    }
}
