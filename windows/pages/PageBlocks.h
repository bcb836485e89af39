#pragma once

// What the shared blocks of the homes' pages draw by (windows/qml/Product*.qml,
// PageMoreMenu.qml, FadedExample.qml, VoiceGroup.qml, VoiceSwitch.qml,
// ExplainerLine.qml, StatusLabel.qml): the page's look, its numbers, and
// the two actions the blocks run themselves (back to Today, a Settings tab).
//
// A page is drawn in the one-list look while the glass look is in force and
// the one-list setting is on: a compact back button leads its header and a
// door status can show under the title. Otherwise it is drawn in the plain
// look, where a note can show beside the title.

#include "foundation/SoonOnce.h"
#include "ui/SkyPhase.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::windows {

struct PageLook {
    bool oneList = false;
    // The header's inset from the page's leading edge.
    double headerLeading = 36;
    bool showsBack = false;
    bool showsStatus = false;
    bool showsNote = true;
    // A sheet's title may wrap only in the plain look.
    bool titleWraps = true;
    // The glass look: the header lies straight on the sky (in the ink of
    // the sky's phase) over a glass pane that holds the page.
    bool glass = false;
    SkyPhase phase = SkyPhase::morning;
    friend bool operator==(const PageLook&, const PageLook&) = default;
};
PageLook pageLook(bool glassSea, bool oneListSetting);
// The look the model asks for now, with the sky's phase at the model's
// minute clock for the user's place.
PageLook pageLook(const AppModel& model);

// A door status: the words under a page's title, and whether what the page
// is about is on (a mint dot) or not (a faint one).
struct DoorStatus {
    QString text;
    bool on = false;
    friend bool operator==(const DoorStatus&, const DoorStatus&) = default;
};

class PageLookView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page frame with the model")
    Q_PROPERTY(bool oneList READ oneList NOTIFY changed)
    Q_PROPERTY(double headerLeading READ headerLeading NOTIFY changed)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY changed)
    Q_PROPERTY(bool showsStatus READ showsStatus NOTIFY changed)
    Q_PROPERTY(bool showsNote READ showsNote NOTIFY changed)
    Q_PROPERTY(bool titleWraps READ titleWraps NOTIFY changed)

    // Headers: the title (points), the gaps between the header's items, the
    // least flexible space before the trailing controls, and the gap
    // between the title and the status line.
    Q_PROPERTY(double titleSize READ titleSize CONSTANT)
    Q_PROPERTY(double headerSpacing READ headerSpacing CONSTANT)
    Q_PROPERTY(double headerMinSpace READ headerMinSpace CONSTANT)
    Q_PROPERTY(double statusGap READ statusGap CONSTANT)
    Q_PROPERTY(double headerTop READ headerTop CONSTANT)
    // The status line: the dot, its gap to the words, their size, the
    // line's opacity and the off dot's.
    Q_PROPERTY(double dotSize READ dotSize CONSTANT)
    Q_PROPERTY(double dotGap READ dotGap CONSTANT)
    Q_PROPERTY(QColor mint READ mint CONSTANT)
    Q_PROPERTY(double statusSize READ statusSize CONSTANT)
    Q_PROPERTY(double statusOpacity READ statusOpacity CONSTANT)
    Q_PROPERTY(double dotOffOpacity READ dotOffOpacity CONSTANT)
    // The plain look's note beside the title.
    Q_PROPERTY(double noteSize READ noteSize CONSTANT)
    Q_PROPERTY(double noteOpacity READ noteOpacity CONSTANT)
    // An introduction's column.
    Q_PROPERTY(double introMaxWidth READ introMaxWidth CONSTANT)
    Q_PROPERTY(double introPadding READ introPadding CONSTANT)
    Q_PROPERTY(double introSpacing READ introSpacing CONSTANT)
    // A faded example: opacity, row gap and how far it reaches past its column.
    Q_PROPERTY(double fadedOpacity READ fadedOpacity CONSTANT)
    Q_PROPERTY(double fadedSpacing READ fadedSpacing CONSTANT)
    Q_PROPERTY(double fadedReach READ fadedReach CONSTANT)
    // A group of rows: their padding and least height, the dividers, the fill.
    Q_PROPERTY(double groupPadding READ groupPadding CONSTANT)
    Q_PROPERTY(double groupRowHeight READ groupRowHeight CONSTANT)
    Q_PROPERTY(double groupDividerOpacity READ groupDividerOpacity CONSTANT)
    Q_PROPERTY(double groupFillOpacity READ groupFillOpacity CONSTANT)
    Q_PROPERTY(double groupRadius READ groupRadius CONSTANT)
    // A switch row and an explainer line.
    Q_PROPERTY(double rowTextSize READ rowTextSize CONSTANT)
    Q_PROPERTY(double switchSpacing READ switchSpacing CONSTANT)
    Q_PROPERTY(double explainerPadding READ explainerPadding CONSTANT)
    // A status label's mark and its gap to the title.
    Q_PROPERTY(double markSize READ markSize CONSTANT)
    Q_PROPERTY(double markGap READ markGap CONSTANT)
    // The more menu's button.
    Q_PROPERTY(double moreFrame READ moreFrame CONSTANT)
    Q_PROPERTY(QString moreLabel READ moreLabel CONSTANT)
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)
    // The way back to Today: its symbol, spoken name (compact form), tool
    // tip and key; the pill's colour and ink on the sky, its opacity while
    // pressed and hovered; the compact circle's side and symbol size, the
    // wide pill's height, inset and gap.
    Q_PROPERTY(QString backGlyph READ backGlyph CONSTANT)
    Q_PROPERTY(QString backAccessibleName READ backAccessibleName CONSTANT)
    Q_PROPERTY(QString backToolTip READ backToolTip CONSTANT)
    Q_PROPERTY(QString backKey READ backKey CONSTANT)
    Q_PROPERTY(QColor backPill READ backPill NOTIFY changed)
    Q_PROPERTY(QColor backInk READ backInk NOTIFY changed)
    Q_PROPERTY(double backPressedOpacity READ backPressedOpacity CONSTANT)
    Q_PROPERTY(double backHoverOpacity READ backHoverOpacity CONSTANT)
    Q_PROPERTY(double backCircle READ backCircle CONSTANT)
    Q_PROPERTY(double backSymbolSize READ backSymbolSize CONSTANT)
    Q_PROPERTY(double backPillHeight READ backPillHeight CONSTANT)
    Q_PROPERTY(double backPillInset READ backPillInset CONSTANT)
    Q_PROPERTY(double backLabelGap READ backLabelGap CONSTANT)
    // The glass look's frame, and the ink and sky-pill colour of what lies
    // straight on the sky (the ink of the look's paper, and no pill, off
    // the glass look).
    Q_PROPERTY(bool glass READ glass NOTIFY changed)
    Q_PROPERTY(QColor headerInk READ headerInk NOTIFY changed)
    Q_PROPERTY(QColor headerInkSoft READ headerInkSoft NOTIFY changed)
    Q_PROPERTY(QColor pill READ pill NOTIFY changed)
    // Under words that lie on the sky all down a page's column (a list that
    // scrolls over it): the smallest wash that keeps the soft ink readable
    // on the whole sky of the moment; clear off the glass look and where the
    // bare sky reads.
    Q_PROPERTY(QColor skyWash READ skyWash NOTIFY changed)
    // The red of the recording mark: a lighter red under the sky's pale
    // ink, a deeper one under its dark ink, the usual red off the sky.
    Q_PROPERTY(QColor recordingRed READ recordingRed NOTIFY changed)

  public:
    explicit PageLookView(AppModel& model, QObject* parent = nullptr);
    ~PageLookView() override;

    const PageLook& look() const { return look_; }
    bool oneList() const { return look_.oneList; }
    double headerLeading() const { return look_.headerLeading; }
    bool showsBack() const { return look_.showsBack; }
    bool showsStatus() const { return look_.showsStatus; }
    bool showsNote() const { return look_.showsNote; }
    bool titleWraps() const { return look_.titleWraps; }
    bool glass() const { return look_.glass; }
    QColor headerInk() const;
    QColor headerInkSoft() const;
    QColor pill() const;
    QColor skyWash() const { return skyWash_; }
    QColor recordingRed() const;

    static double titleSize() { return 28; }
    static double headerSpacing() { return 10; }
    static double headerMinSpace() { return 12; }
    static double statusGap() { return 4; }
    static double headerTop() { return 20; }
    static double dotSize() { return 7; }
    static double dotGap() { return 7; }
    static QColor mint() { return QColor::fromRgbF(0.42f, 0.86f, 0.72f); }
    static double statusSize() { return 13.5; }
    static double statusOpacity() { return 0.85; }
    static double dotOffOpacity() { return 0.7; }
    static double noteSize() { return 13.5; }
    static double noteOpacity() { return 0.8; }
    static double introMaxWidth() { return 640; }
    static double introPadding() { return 28; }
    static double introSpacing() { return 22; }
    static double fadedOpacity() { return 0.55; }
    static double fadedSpacing() { return 2; }
    static double fadedReach() { return 12; }
    static double groupPadding() { return 14; }
    static double groupRowHeight() { return 46; }
    static double groupDividerOpacity() { return 0.10; }
    static double groupFillOpacity() { return 0.07; }
    static double groupRadius() { return 12; }
    static double rowTextSize() { return 14.5; }
    static double switchSpacing() { return 12; }
    static double explainerPadding() { return 4; }
    static double markSize() { return 7; }
    static double markGap() { return 6; }
    static double moreFrame() { return 18; }
    static QString moreLabel() { return QStringLiteral("More"); }
    static QString backLabel() { return QStringLiteral("Today"); }
    static QString backGlyph();
    static QString backAccessibleName() { return QStringLiteral("Back to Today"); }
    static QString backToolTip() { return QStringLiteral("Back to Today (Esc)"); }
    static QString backKey() { return QStringLiteral("Escape"); }
    QColor backPill() const { return backPill_; }
    QColor backInk() const { return backInk_; }
    static double backPressedOpacity() { return 0.7; }
    static double backHoverOpacity() { return 0.9; }
    static double backCircle() { return 34; }
    static double backSymbolSize() { return 14; }
    static double backPillHeight() { return 30; }
    static double backPillInset() { return 12; }
    static double backLabelGap() { return 5; }

    // The back button of the one-list look: back to the Today list, with
    // what lay over it (the ask palette, History, the shortcuts, People and
    // a person's page) closed.
    Q_INVOKABLE void backToToday();
    // A pointer's button: the Settings window on the tab `tab`, the tab set
    // before the window is asked for.
    Q_INVOKABLE void openSettingsTab(const QString& tab);
    // Brings up the Settings window; the default brings it to the front.
    // Tests record.
    std::function<void()> openSettings;

  signals:
    void changed();

  private:
    void recompute();

    AppModel& model_;
    PageLook look_;
    QColor backPill_;
    QColor backInk_;
    QColor skyWash_ = Qt::transparent;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
};

} // namespace brx::windows
