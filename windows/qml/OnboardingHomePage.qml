import QtQuick
import QtQuick.Layouts
import Brenvix

// Where Brenvix lives once its window is closed: the tray of the desktop's
// top bar, the shortcut to try, and whether it opens at login.
ComposedPage {
    id: root
    required property OnboardingFlow flow

    OnboardingHomeView {
        id: view
        flow: root.flow
    }

    title: view.title
    detail: view.detail

    // The top bar with Brenvix in its tray.
    RowLayout {
        width: root.width
        spacing: view.rowSpacing
        Component.onCompleted: view.checkIconHidden()

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: bar.implicitHeight + 2 * view.barPaddingY
            radius: view.barRadius
            color: Theme.hoverWash
            Accessible.role: Accessible.Graphic
            Accessible.name: view.barAccessible

            RowLayout {
                id: bar
                anchors.fill: parent
                anchors.leftMargin: view.barPaddingX
                anchors.rightMargin: view.barPaddingX
                spacing: view.barSpacing

                Item { Layout.fillWidth: true }
                // Two other programs' tray icons.
                Rectangle {
                    implicitWidth: view.trayIconSize
                    implicitHeight: view.trayIconSize
                    radius: width / 2
                    color: "transparent"
                    border.color: Theme.secondary
                    border.width: 1.5
                }
                Rectangle {
                    implicitWidth: view.trayIconSize
                    implicitHeight: view.trayIconSize
                    radius: 3
                    color: "transparent"
                    border.color: Theme.secondary
                    border.width: 1.5
                }
                // Brenvix's icon with its count.
                Rectangle {
                    implicitWidth: item.implicitWidth + 2 * view.itemPaddingX
                    implicitHeight: item.implicitHeight + 2 * view.itemPaddingY
                    radius: height / 2
                    color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.18)
                    border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.6)
                    border.width: 1
                    Row {
                        id: item
                        anchors.centerIn: parent
                        spacing: view.itemSpacing
                        BrandMarkItem {
                            anchors.verticalCenter: parent.verticalCenter
                            width: view.markSize
                            height: view.markSize
                            color: Theme.primary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.ignored: true
                            text: view.barCount
                            textFormat: Text.PlainText
                            color: Theme.primary
                            font.pointSize: Theme.textSize(Theme.Row, Theme.typeSize) * Theme.pointScale
                            font.weight: Font.DemiBold
                        }
                    }
                }
                Text {
                    Accessible.ignored: true
                    text: view.barClock
                    textFormat: Text.PlainText
                    color: Theme.primary
                    font.pointSize: Theme.textSize(Theme.Row, Theme.typeSize) * Theme.pointScale
                }
            }
        }
        SoftButton {
            visible: view.showMeShown
            text: view.showMeTitle
            help: view.showMeHelp
            tint: Paper.sea
            onClicked: view.showWhereIconIs()
        }
    }

    // The shortcut, lit once it was tried.
    Row {
        width: root.width
        spacing: view.keysSpacing
        Accessible.role: Accessible.StaticText
        Accessible.name: view.keysAccessible

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: view.keycapSpacing
            Repeater {
                model: view.keycaps
                delegate: Item {
                    id: cap
                    required property var modelData
                    readonly property color seaglass: Paper.seaglass
                    width: Math.max(modelData.minWidth, label.implicitWidth + 2 * view.keycapPadding)
                    height: modelData.minHeight
                    CardSurface {
                        anchors.fill: parent
                        anchors.margins: -margin
                        radii: [view.keycapRadius]
                        fill: view.tried ? Qt.rgba(cap.seaglass.r, cap.seaglass.g, cap.seaglass.b, view.litWash)
                                         : Theme.hoverWash
                        border: view.tried ? cap.seaglass : Theme.hairline
                        borderWidth: view.tried ? view.litBorder : 1
                        shadow: view.tried ? Qt.rgba(cap.seaglass.r, cap.seaglass.g, cap.seaglass.b, view.litGlow)
                                           : "transparent"
                        shadowRadius: view.litGlowRadius
                        shadowY: 0
                        // The caps light up together, with the spring that
                        // marks the shortcut as tried.
                        Behavior on fill { ColorAnimation { duration: Theme.animationDuration(Theme.SettleSpring); easing.type: Theme.animationEasing(Theme.SettleSpring) } }
                        Behavior on shadow { ColorAnimation { duration: Theme.animationDuration(Theme.SettleSpring); easing.type: Theme.animationEasing(Theme.SettleSpring) } }
                        Behavior on border { ColorAnimation { duration: Theme.animationDuration(Theme.SettleSpring); easing.type: Theme.animationEasing(Theme.SettleSpring) } }
                    }
                    Text {
                        id: label
                        anchors.centerIn: parent
                        Accessible.ignored: true
                        text: cap.modelData.label
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font: Theme.glassFont(cap.modelData.textType, Font.DemiBold, Theme.Rounded, Theme.typeSize)
                    }
                }
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - x
            Accessible.ignored: true
            text: view.status
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: view.tried ? Paper.seaglassInk : Theme.secondary
            font.pointSize: Theme.textSize(Theme.Body, Theme.typeSize) * Theme.pointScale
            font.weight: view.tried ? Font.DemiBold : Font.Normal
        }
    }

    OnboardingSwitch {
        on: view.loginOn
        title: view.loginTitle
        help: view.loginHelp
        onFlipped: on => view.setOpenAtLogin(on)
    }
}
