import QtQuick
import QtQuick.Templates as T
import Brenvix

// The first page of the first run. In the glass look a column of its own
// over the sky, in the two inks the window works out from the sky behind
// it; in the plain look the heading over what Brenvix does. A returning
// user also reads the agreement to the service's terms.
Item {
    id: root

    required property OnboardingFlow flow
    // The glass look's inks for the title and the text (the window sets
    // them from the sky behind the page).
    property color titleInk: Paper.ink
    property color detailInk: Theme.inkSecondary

    OnboardingWelcome {
        id: page
        flow: root.flow
    }

    // Words of the agreement line and its two links.
    component Words: Text {
        property color ink: Theme.inkSecondary
        textFormat: Text.PlainText
        color: ink
        font.pixelSize: Theme.captionSize
    }
    component LinkWords: T.AbstractButton {
        id: link
        property string help
        hoverEnabled: true
        implicitWidth: linkText.implicitWidth
        implicitHeight: linkText.implicitHeight
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.description: help
        KitToolTip {
            text: link.help
            shown: link.hovered
        }
        contentItem: Text {
            id: linkText
            text: link.text
            textFormat: Text.PlainText
            color: Paper.sea
            font.pixelSize: Theme.captionSize
            font.underline: link.hovered
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
    // "By continuing, you agree to Brenvix's Terms and Privacy Policy".
    component Agreement: Flow {
        id: agreement
        property color ink: Theme.inkSecondary
        spacing: page.layout.agreementGap

        Words {
            text: page.agreementLead
            ink: agreement.ink
        }
        LinkWords {
            text: page.termsTitle
            help: page.termsHelp
            onClicked: page.openTerms()
        }
        Words {
            text: page.agreementAnd
            ink: agreement.ink
        }
        LinkWords {
            text: page.privacyTitle
            help: page.privacyHelp
            onClicked: page.openPrivacy()
        }
    }

    // The agreement, made only while it shows (a returning user's).
    component AgreementPlace: Loader {
        active: page.agreementShown
        visible: active
    }

    // One thing Brenvix does: its symbol in a tinted circle beside its title
    // and detail.
    component Benefit: Row {
        id: benefit
        required property var modelData
        readonly property color tint: Paper[modelData.tint]
        spacing: page.layout.benefitGap
        Accessible.role: Accessible.StaticText
        Accessible.name: modelData.title + ", " + modelData.detail

        Rectangle {
            width: page.layout.benefitCircle
            height: width
            radius: width / 2
            color: Qt.rgba(benefit.tint.r, benefit.tint.g, benefit.tint.b, page.layout.benefitWashOpacity)
            Text {
                anchors.centerIn: parent
                text: Kit.glyph(benefit.modelData.symbol)
                textFormat: Text.PlainText
                color: Qt.tint(benefit.tint, Qt.rgba(Paper.ink.r, Paper.ink.g, Paper.ink.b, page.layout.benefitInkShare))
                font.pixelSize: page.layout.benefitSymbolSize
                font.weight: Font.DemiBold
            }
        }
        Column {
            width: benefit.width - page.layout.benefitCircle - benefit.spacing
            spacing: page.layout.benefitLineGap
            Text {
                width: parent.width
                text: benefit.modelData.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.ink
                font.pixelSize: page.layout.benefitTitleSize
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                text: benefit.modelData.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.inkSecondary
                font.pixelSize: page.layout.benefitDetailSize
            }
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.flow.glass ? glassLayout : plainLayout
    }

    Component {
        id: glassLayout
        Item {
            Column {
                x: page.layout.glassLeft
                y: page.layout.glassTop
                width: Math.min(page.layout.glassWidth, parent.width - x)
                spacing: page.layout.glassSpacing
                Accessible.role: Accessible.StaticText
                Accessible.name: page.title + " " + page.detail

                Text {
                    width: parent.width
                    text: page.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: root.titleInk
                    font.pixelSize: page.layout.glassTitleSize
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    text: page.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: root.detailInk
                    font.pixelSize: page.layout.glassDetailSize
                    font.weight: Font.Medium
                }
                AgreementPlace {
                    width: parent.width
                    sourceComponent: Agreement {
                        ink: root.detailInk
                    }
                }
            }
        }
    }

    Component {
        id: plainLayout
        ComposedPage {
            title: page.title
            detail: page.detail

            Column {
                width: parent.width
                spacing: page.layout.rowSpacing
                Repeater {
                    model: page.benefits
                    delegate: Benefit {
                        width: parent.width
                    }
                }
                AgreementPlace {
                    width: parent.width
                    sourceComponent: Agreement {}
                }
            }
        }
    }
}
