import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The accounts page's "Your phone" section: three account rows, the Slack
// when-away switch with its notes, the morning summary picker, and the key
// sheet while it is open. Everything comes from `section`.
Column {
    id: root
    property SettingsView view: null
    property PhoneCaptureSection section: PhoneCaptureSection { view: root.view }

    spacing: section.rowSpacing

    component Caption: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }

    // Headed as every section of the accounts page is.
    Text {
        topPadding: 8
        text: root.section.header
        textFormat: Text.PlainText
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
        Accessible.description: root.section.headerHelp
        HoverHandler { id: headerHover }
        PlainToolTip {
            visible: headerHover.hovered
            text: root.section.headerHelp
        }
    }

    Repeater {
        model: root.section.rows
        delegate: AccountRow {
            id: row
            required property var modelData
            required property int index
            width: root.width
            symbol: modelData.symbol
            logoAsset: modelData.logo
            tint: Paper.sea
            title: modelData.title
            kind: modelData.kind
            detail: modelData.detail
            fullDetail: modelData.fullDetail

            Row {
                visible: row.index === 0
                spacing: root.section.buttonGap
                KitButton {
                    visible: root.section.captureOn
                    kitStyle: KitLook.Soft
                    tint: Theme.inkSecondary
                    text: root.section.showStepsTitle
                    help: root.section.showStepsHelp
                    onClicked: root.section.openSheet()
                }
                KitButton {
                    visible: root.section.captureOn
                    kitStyle: KitLook.Soft
                    tint: Theme.inkSecondary
                    text: root.section.turnOffTitle
                    help: root.section.turnOffHelp
                    onClicked: root.section.turnOff()
                }
                PrimaryButton {
                    visible: !root.section.captureOn
                    tint: Paper.sea
                    enabled: root.section.setUpEnabled
                    text: root.section.setUpTitle
                    help: root.section.setUpHelp
                    onClicked: root.section.openSheet()
                }
            }
        }
    }

    Column {
        visible: root.section.daySettingsShown
        width: root.width
        spacing: root.section.lineSpacing
        // A settings row of the page: its title, the switch at the end.
        ModelSwitch {
            width: parent.width
            title: root.section.awayTitle
            help: root.section.awayHelp
            on: root.section.awayOn
            enabled: root.section.awayEnabled
            onFlipped: (on) => root.section.setAway(on)
        }
        Caption {
            visible: text !== ""
            width: parent.width
            text: root.section.managedNote
        }
        Caption {
            width: parent.width
            text: root.section.awayNote
        }
    }

    Row {
        visible: root.section.daySettingsShown
        spacing: root.section.buttonGap
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.section.summaryTitle
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }
        C.ComboBox {
            id: summaryPicker
            anchors.verticalCenter: parent.verticalCenter
            enabled: root.section.summaryEnabled
            model: root.section.summaryOptions
            textRole: "label"
            valueRole: "value"
            currentIndex: root.section.summaryIndex
            implicitContentWidthPolicy: C.ComboBox.WidestText
            // A new list of options would leave the first one shown.
            onModelChanged: currentIndex = Qt.binding(() => root.section.summaryIndex)
            font.pointSize: Theme.bodySize * Theme.pointScale
            palette.button: Theme.subtleFill
            palette.buttonText: Theme.primary
            palette.text: Theme.primary
            palette.window: Paper.panelOpaqueSurface
            palette.base: Paper.panelOpaqueSurface
            palette.light: Theme.hoverWash
            palette.highlight: Paper.paperAliasColorA
            palette.dark: Theme.secondary
            Accessible.name: root.section.summaryTitle
            Accessible.description: root.section.summaryHelp
            onActivated: {
                root.section.chooseSummary(currentValue);
                currentIndex = Qt.binding(() => root.section.summaryIndex);
            }
            HoverHandler { id: summaryHover }
            PlainToolTip {
                visible: summaryHover.hovered
                text: root.section.summaryHelp
            }
        }
    }

    C.Popup {
        id: sheetPopup
        anchors.centerIn: parent
        visible: root.section.sheetOpen
        modal: true
        padding: 0
        closePolicy: C.Popup.CloseOnEscape
        background: null
        onClosed: root.section.closeSheet()
        contentItem: Loader {
            active: root.section.sheetOpen
            sourceComponent: PhoneCaptureSheetView {
                sheet: root.section.sheet
                onDone: root.section.closeSheet()
            }
        }
    }
}
