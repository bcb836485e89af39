#pragma once

// The band over the item panel that says whose item it is and where it came
// from: the person's round face, their name with a short second word (their
// company, or the folder a coding agent works in), when the item came, a
// link that opens it where it came from and a way to everything the user
// has with that person. It is drawn over the sky: its ink follows the sky
// phase of the day. Two styles: the plain one
// (a source pill and a separate "Everything with" pill) and the glass-sea
// header (the name itself leads to everything with the person, the source
// is a plain link). The host paints the sky and gives the header its size.
// QML: ItemSkyHeader (list/qml), one view per host.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "ui/Paper.h"
#include "ui/Sky.h"
#include "ui/SkyHaze.h"
#include "ui/SkyPhase.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

namespace windows {
class ItemBody;
}

namespace list {

// The width of `text` in the system font of `size` points and `weight`
// (QFont::Weight).
using TextWidth = std::function<double(const QString& text, double size, int weight)>;
// The widths the views draw with (QFontMetricsF).
TextWidth systemTextWidth();

// The header's ink and the fill of its pills, in every look: the words lie
// on the sky, so the ink is that of words on the sky in its phase
// (inkOnSky, ui/SkyInk.h) and the pills take the waterline of the phase,
// but for black at 16% where pale ink lies on a sky still light (dusk in the
// light appearance, the day in the dark one, without more contrast), where
// the waterline's white would fade it.
struct SkyHeaderColors {
    Paper::RGBA ink;
    Paper::RGBA pill;
    friend bool operator==(const SkyHeaderColors&, const SkyHeaderColors&) = default;
};
SkyHeaderColors skyHeaderColors(const Paper::Look& look, SkyPhase phase);

// The haze that lies behind the header's words, rising from its bottom: the
// smallest wash (black under pale ink, else white) that gives the second
// words, the faintest, 4.5:1 (7:1 with more contrast) over the brightest sky
// the header can have at `now`: the window's sky (its 13 stops, top to
// bottom) over the share `cover` of its height the header lies on, from the
// top, and, while the sun is up, its disc and its glow over that sky. None
// when the bare sky reads.
SkyWash skyHeaderHaze(const Paper::Look& look, Timestamp now, const Sky::Place& place, double cover);

// The name the header shows: "You" for a promise made for the user, else
// the person's display name, else the counterpart as stored.
QString skyHeaderName(const Loop& loop, const TextMap<QString>& namesByAddress);
// The first name of the person's display name; "them" without one.
QString skyHeaderFirstName(const Loop& loop, const TextMap<QString>& namesByAddress);
// The word after the name: for a coding agent "in " and the folder it works
// in; for anyone else (not a promise for the user, not a recap) the company
// word of their address; none otherwise.
std::optional<QString> secondaryWords(const AppModel& model, const Loop& loop);
// The when words cut just before their last ", " ("Today, 9:41 AM" gives
// "Today"); all of them when there is none.
QString shortWhenWords(const QString& when);

// The round face: a source's logo, or an avatar with a name, a symbol and a
// photo.
struct SkyHeaderFace {
    bool logo = false;
    QString asset;
    bool ink = false;
    QString name;
    QString symbol;
    QString photo;
    friend bool operator==(const SkyHeaderFace&, const SkyHeaderFace&) = default;
};
// The first that applies: in the glass-sea header a coding agent's or
// photo-less item's logo; a connector's name and symbol; a coding agent's
// "terminal"; a recap's "calendar"; else the person's name (the user's own
// first name for a promise made for them) and photo.
SkyHeaderFace skyHeaderFace(const AppModel& model, const Loop& loop, bool glassSeaHeader);

// What the header lays out, as the fitting measures it.
struct SkyHeaderTexts {
    QString name;
    std::optional<QString> second;
    // A coding agent's second word stands without a dot before it.
    bool agent = false;
    std::optional<QString> place;
    QString when;
    QString shortWhen;
    QString firstName;
    bool hasPerson = false;
    friend bool operator==(const SkyHeaderTexts&, const SkyHeaderTexts&) = default;
};

// The header's numbers, in points.
struct SkyHeaderLayout {
    static constexpr double faceSize = 40;
    static constexpr double rowSpacing = 14;
    static constexpr double padX = 36;
    static constexpr double padBottomGlass = 8;
    static constexpr double padBottomPlain = 16;
    static constexpr double columnSpacing = 5;
    static constexpr double minSpacer = 12;
    static constexpr double titleSpacing = 6;
    static constexpr double agentSecondPad = 3;
    static constexpr double linkSpacing = 6;
    static constexpr double pillRowSpacing = 8;
    static constexpr double pillColumnSpacing = 4;
    static constexpr double linkGlyphSpacing = 3;
    static constexpr double sourceGlyphSpacing = 5;
    static constexpr double sourcePadX = 10;
    static constexpr double sourcePadY = 3;
    // The second words' opacity, and how far the haze behind the words
    // rises over them before it fades out.
    static constexpr double secondOpacity = 0.8;
    static constexpr double hazeRise = 24;
    static constexpr double everythingSpacing = 6;
    static constexpr double everythingPadX = 14;
    static constexpr double everythingPadY = 6;
    // Text sizes and weights (QFont::Weight) the fitting measures with.
    static constexpr double nameSize = 17;
    static constexpr double secondSize = 13.5;
    static constexpr double whenSize = 13;
    static constexpr double sourceSize = 12.5;
    static constexpr double sourceSymbolSize = 11;
    static constexpr double everythingSize = 13.5;
    static constexpr double arrowSize = 9;
    static constexpr double chevronSize = 10;
};

// The width of the source pill: none without a place.
double sourcePillWidth(const SkyHeaderTexts& texts, bool glassSeaHeader, const TextWidth& width);
// Whether a header `width` wide has room for the "Everything with" pill
// beside the name and the line under it.
bool fitsEverythingLink(double width, const SkyHeaderTexts& texts, bool glassSeaHeader, const TextWidth& measure);

// Which of each line's forms the header shows at a width: the first that
// fits, else the last.
enum class SkySubtitle { full, shortWhen, column };
enum class SkyPill { none, everythingWith, everything, icon };
struct SkyHeaderFit {
    bool titleWithSecond = false;
    SkySubtitle subtitle = SkySubtitle::full;
    SkyPill pill = SkyPill::none;
    // The room left for the name and the line under it.
    double textRoom = 0;
    friend bool operator==(const SkyHeaderFit&, const SkyHeaderFit&) = default;
};
SkyHeaderFit skyHeaderFit(double width, const SkyHeaderTexts& texts, bool glassSeaHeader, const TextWidth& measure);

} // namespace list

class ItemSkyHeaderView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the host that shows the item")

    // The host's style; the width the view is offered.
    Q_PROPERTY(bool glassSeaHeader READ glassSeaHeader NOTIFY changed)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // The moment whose sky lies under the header, for the host's sky.
    Q_PROPERTY(QDateTime skyMoment READ skyMoment NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor pillColor READ pillColor NOTIFY changed)
    // The haze behind the words at its opacity; clear when none is drawn.
    Q_PROPERTY(QColor haze READ haze NOTIFY changed)
    Q_PROPERTY(double hazeRise READ hazeRise CONSTANT)
    // The share of the window's sky, from its top, that the header lies on
    // (the whole sky until the view says).
    Q_PROPERTY(double skyCover READ skyCover WRITE setSkyCover NOTIFY changed)

    Q_PROPERTY(bool faceLogo READ faceLogo NOTIFY changed)
    Q_PROPERTY(QString faceAsset READ faceAsset NOTIFY changed)
    Q_PROPERTY(bool faceInk READ faceInk NOTIFY changed)
    Q_PROPERTY(QString faceName READ faceName NOTIFY changed)
    Q_PROPERTY(QString faceSymbol READ faceSymbol NOTIFY changed)
    Q_PROPERTY(QString facePhoto READ facePhoto NOTIFY changed)

    Q_PROPERTY(QString name READ name NOTIFY changed)
    // Qt.TextElideMode: the middle for an address, else the end.
    Q_PROPERTY(int nameElide READ nameElide NOTIFY changed)
    Q_PROPERTY(QString nameTip READ nameTip NOTIFY changed)
    // The name leads to everything with the person (glass-sea header).
    Q_PROPERTY(bool nameIsLink READ nameIsLink NOTIFY changed)
    Q_PROPERTY(QString nameHint READ nameHint NOTIFY changed)
    // Empty: the name stands alone.
    Q_PROPERTY(QString second READ second NOTIFY changed)
    Q_PROPERTY(bool secondDot READ secondDot NOTIFY changed)
    Q_PROPERTY(double secondPad READ secondPad NOTIFY changed)

    // Empty: no link to the place the item opens in.
    Q_PROPERTY(QString place READ place NOTIFY changed)
    Q_PROPERTY(QString placeTip READ placeTip NOTIFY changed)
    Q_PROPERTY(QString sourceGlyph READ sourceGlyph NOTIFY changed)
    Q_PROPERTY(QString when READ when NOTIFY changed)
    Q_PROPERTY(QString whenTip READ whenTip NOTIFY changed)
    // The under line as one row (false: the pill over the when words).
    Q_PROPERTY(bool subtitleRow READ subtitleRow NOTIFY changed)
    Q_PROPERTY(double textRoom READ textRoom NOTIFY changed)

    // The "Everything with" pill (plain style): shown, its title (empty:
    // the person symbol alone), tooltip and accessible name.
    Q_PROPERTY(bool everythingShown READ everythingShown NOTIFY changed)
    Q_PROPERTY(QString everythingTitle READ everythingTitle NOTIFY changed)
    Q_PROPERTY(QString everythingTip READ everythingTip NOTIFY changed)
    Q_PROPERTY(QString everythingName READ everythingName NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)

    Q_PROPERTY(double faceSize READ faceSize CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double padX READ padX CONSTANT)
    Q_PROPERTY(double padBottom READ padBottom NOTIFY changed)
    Q_PROPERTY(double columnSpacing READ columnSpacing CONSTANT)
    Q_PROPERTY(double titleSpacing READ titleSpacing CONSTANT)
    Q_PROPERTY(double linkSpacing READ linkSpacing CONSTANT)
    Q_PROPERTY(double subtitleSpacing READ subtitleSpacing NOTIFY changed)
    Q_PROPERTY(double pillColumnSpacing READ pillColumnSpacing CONSTANT)
    Q_PROPERTY(double linkGlyphSpacing READ linkGlyphSpacing CONSTANT)
    Q_PROPERTY(double sourceGlyphSpacing READ sourceGlyphSpacing CONSTANT)
    Q_PROPERTY(double sourcePadX READ sourcePadX CONSTANT)
    Q_PROPERTY(double sourcePadY READ sourcePadY CONSTANT)
    Q_PROPERTY(double everythingSpacing READ everythingSpacing CONSTANT)
    Q_PROPERTY(double everythingPadX READ everythingPadX CONSTANT)
    Q_PROPERTY(double everythingPadY READ everythingPadY CONSTANT)
    Q_PROPERTY(double nameSize READ nameSize CONSTANT)
    // Sizes of the glass type, following the text size.
    Q_PROPERTY(double secondSize READ secondSize NOTIFY changed)
    Q_PROPERTY(double whenSize READ whenSize NOTIFY changed)
    Q_PROPERTY(double sourceSize READ sourceSize NOTIFY changed)
    Q_PROPERTY(double sourceSymbolSize READ sourceSymbolSize NOTIFY changed)
    Q_PROPERTY(double everythingSize READ everythingSize NOTIFY changed)
    Q_PROPERTY(double arrowSize READ arrowSize NOTIFY changed)
    Q_PROPERTY(double chevronSize READ chevronSize NOTIFY changed)

  public:
    // `width` measures the texts; the system font's unless given.
    explicit ItemSkyHeaderView(windows::ItemBody& body, QObject* parent = nullptr, list::TextWidth width = {});

    bool glassSeaHeader() const { return glassSeaHeader_; }
    void setGlassSeaHeader(bool on);
    double width() const { return width_; }
    void setWidth(double width);

    bool shown() const { return values_.shown; }
    QDateTime skyMoment() const { return values_.skyMoment; }
    QColor ink() const { return values_.ink; }
    QColor pillColor() const { return values_.pill; }
    QColor haze() const { return values_.haze; }
    static double hazeRise() { return list::SkyHeaderLayout::hazeRise; }
    double skyCover() const { return skyCover_; }
    void setSkyCover(double cover);
    bool faceLogo() const { return values_.face.logo; }
    QString faceAsset() const { return values_.face.asset; }
    bool faceInk() const { return values_.face.ink; }
    QString faceName() const { return values_.face.name; }
    QString faceSymbol() const { return values_.face.symbol; }
    QString facePhoto() const { return values_.face.photo; }
    QString name() const { return values_.texts.name; }
    int nameElide() const;
    QString nameTip() const { return values_.nameTip; }
    bool nameIsLink() const { return glassSeaHeader_ && values_.texts.hasPerson; }
    QString nameHint() const;
    QString second() const;
    bool secondDot() const { return !values_.texts.agent; }
    double secondPad() const { return values_.texts.agent ? list::SkyHeaderLayout::agentSecondPad : 0; }
    QString place() const { return values_.texts.place.value_or(QString()); }
    QString placeTip() const { return values_.placeTip; }
    QString sourceGlyph() const { return glassSeaHeader_ ? QString() : values_.sourceGlyph; }
    QString when() const;
    QString whenTip() const { return values_.whenTip; }
    bool subtitleRow() const { return fit_.subtitle != list::SkySubtitle::column; }
    double textRoom() const { return fit_.textRoom; }
    bool everythingShown() const { return fit_.pill != list::SkyPill::none; }
    QString everythingTitle() const;
    QString everythingTip() const { return values_.everythingTip; }
    QString everythingName() const;
    QString accessibleName() const;

    static double faceSize() { return list::SkyHeaderLayout::faceSize; }
    static double rowSpacing() { return list::SkyHeaderLayout::rowSpacing; }
    static double padX() { return list::SkyHeaderLayout::padX; }
    double padBottom() const;
    static double columnSpacing() { return list::SkyHeaderLayout::columnSpacing; }
    static double titleSpacing() { return list::SkyHeaderLayout::titleSpacing; }
    static double linkSpacing() { return list::SkyHeaderLayout::linkSpacing; }
    double subtitleSpacing() const;
    static double pillColumnSpacing() { return list::SkyHeaderLayout::pillColumnSpacing; }
    static double linkGlyphSpacing() { return list::SkyHeaderLayout::linkGlyphSpacing; }
    static double sourceGlyphSpacing() { return list::SkyHeaderLayout::sourceGlyphSpacing; }
    static double sourcePadX() { return list::SkyHeaderLayout::sourcePadX; }
    static double sourcePadY() { return list::SkyHeaderLayout::sourcePadY; }
    static double everythingSpacing() { return list::SkyHeaderLayout::everythingSpacing; }
    static double everythingPadX() { return list::SkyHeaderLayout::everythingPadX; }
    static double everythingPadY() { return list::SkyHeaderLayout::everythingPadY; }
    static double nameSize() { return list::SkyHeaderLayout::nameSize; }
    double secondSize() const;
    double whenSize() const;
    double sourceSize() const;
    double sourceSymbolSize() const;
    double everythingSize() const;
    double arrowSize() const;
    double chevronSize() const;

    // The person's page, with the panel motion; the item where it came from.
    Q_INVOKABLE void everythingWith();
    Q_INVOKABLE void openOriginal();

  signals:
    void changed();

  private:
    struct Values {
        bool shown = false;
        QDateTime skyMoment;
        QColor ink;
        QColor pill;
        QColor haze;
        list::SkyHeaderFace face;
        list::SkyHeaderTexts texts;
        QString nameTip;
        QString placeTip;
        QString sourceGlyph;
        QString whenTip;
        QString everythingTip;
        friend bool operator==(const Values&, const Values&) = default;
    };
    void refresh();
    void refit();

    windows::ItemBody& body_;
    list::TextWidth measure_;
    bool glassSeaHeader_ = false;
    double width_ = 0;
    double skyCover_ = 1;
    Values values_;
    list::SkyHeaderFit fit_;
    // The item and look the values were worked out for, and whether the
    // model or the appearance changed since.
    QString valuesFor_;
    bool glassSea_ = false;
    bool stale_ = true;
};

} // namespace brx
