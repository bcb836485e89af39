#pragma once

// The horizon header: the band of sky at the top of the day views, the
// panel and the simple list window. It draws the sky of the moment at the
// user's place (its gradient, the haze under the words, the sky's life, the
// sun on its arc by day and the moon on its arc by night, a faint horizon
// line in the dark scheme) and two lines of words in its lower leading
// corner; while the list is clear, the sea scene with today's shells hangs
// below it. The host hands it the words and flags; the header keeps only
// its presentation state (where its words end, the sunrises and sun dips
// played, and the surprise of this showing) and the once-a-day sunrise.
// QML: HorizonHeader { header: <HorizonHeaderModel> }   (ui/qml)

#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"
#include "ui/DayLight.h"
#include "ui/Paper.h"
#include "ui/PaperSky.h"
#include "ui/Shells.h"
#include "ui/ShoreKit.h"
#include "ui/ShownPaintedItem.h"
#include "ui/Sky.h"
#include "ui/SkyHaze.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class UserDefaults;

namespace header {

// The header's fixed measures, in points, and its motion in milliseconds.
struct HorizonHeaderLayout {
    static constexpr double bandHeight = 84;     // below the top inset
    static constexpr double seaHeight = 128;     // the still-water scene
    static constexpr double sidePadding = 16;
    static constexpr double bottomPadding = 12;
    static constexpr double lineSpacing = 3;
    static constexpr double sunBox = 80;         // the glow's disc
    static constexpr double sunCore = 22;
    static constexpr double sunHit = 28;         // the circle that takes a click
    static constexpr double moonSize = 18;
    static constexpr double horizonLine = 0.75;
    static constexpr double seaHorizonAt = 0.45;
    static constexpr double freshlyCleared = 6;  // seconds: the water is seen going out
    static constexpr int riseHold = 250;
    static constexpr int riseSettle = 1800;
    static constexpr double dipDepth = 7;
    static constexpr int dipDown = 220;
    static constexpr int dipBack = 700;
};

// The sun's centre in a frame W × H at `now` between the day's sunrise and
// sunset: it rises at the lower edge, peaks 30 points below the top and
// sinks past the edge after sunset; never closer than 36 points past the
// end of the words unless that would put it beyond W − 30.
QPointF sunCentre(const Sky::SunDay& sun, Timestamp now, double W, double H, double textEnd);
// The moon's centre at `arc` (0 rising … 1 setting) in the same frame, at
// least 40 points past the words.
QPointF moonCentre(double arc, double W, double H, double textEnd);

struct HorizonHeaderInputs {
    Timestamp now;
    bool dark = false;
    bool increaseContrast = false;
    bool stillWater = false;
    bool wordsOnly = false;
    std::optional<Timestamp> clearedAt;
    double width = 0;   // W
    double height = 0;  // H: the band with its top inset
    double textEnd = 0; // x of the words' trailing edge
    Sky::Place place;
    Calendar calendar = Calendar::current();
};

enum class SkyBody { none, sun, moon };

struct HorizonHeaderLook {
    SkyPhase skyPhase = SkyPhase::morning;
    DayPhase dayPhase = DayPhase::day;
    Paper::HeaderInk ink;
    std::vector<Paper::RGBA> sky;  // top to bottom; none with words only
    SkyWash haze;
    bool whiteInk = false;
    bool fireworks = false;
    SkyBody body = SkyBody::none;
    QPointF bodyAt;
    SunColors sun{};
    double moonPhase = 0;
    bool southern = false;
    QString moonLabel;
    bool horizonLine = false;
    QString accessibleValue;
    bool sea = false;              // the still-water scene shows below
    Paper::RGBA seaSky;
    bool seaStartsOut = true;
    double bottomPadding = 0;      // below the band: the sea's room
    friend bool operator==(const HorizonHeaderLook&, const HorizonHeaderLook&);
};
HorizonHeaderLook horizonHeaderLook(const HorizonHeaderInputs& in);

// How far below its place the sun starts a sunrise: just under the lower
// edge.
double sunriseDrop(double H, double sunY);

// The shells a header shows: today's, but none while a Google account is
// connected and its first inbox is still being read.
std::vector<Shell> shellsShown(const AppModel& model);

} // namespace header

// The header for QML. The host sets the words and flags; the view sets its
// measured size, where the words end and the run's appearance; `now`
// follows the model's clock.
class HorizonHeaderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view that places the header")

    // Set by the host.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(double topInset READ topInset NOTIFY changed)
    Q_PROPERTY(bool stillWater READ stillWater NOTIFY changed)
    Q_PROPERTY(bool wordsOnly READ wordsOnly NOTIFY changed)
    // The words block's widest, its side paddings taken off; -1 for none.
    Q_PROPERTY(double wordsLimit READ wordsLimit NOTIFY changed)
    Q_PROPERTY(QVariantList shells READ shells NOTIFY changed)
    // Set by the view; they tell `viewSet`, and `changed` only when what is
    // drawn follows them.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY viewSet)
    Q_PROPERTY(double textEnd READ textEnd WRITE setTextEnd NOTIFY viewSet)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY viewSet)
    Q_PROPERTY(bool increaseContrast READ increaseContrast WRITE setIncreaseContrast NOTIFY viewSet)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY viewSet)
    // The header keeps its days in the user defaults (the sky's life keeps
    // its nights there only then).
    Q_PROPERTY(bool remembers READ remembers CONSTANT)
    // What the view draws.
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    Q_PROPERTY(double bandHeight READ bandHeight NOTIFY changed)
    Q_PROPERTY(double fullHeight READ fullHeight NOTIFY changed)
    Q_PROPERTY(QVariantList sky READ sky NOTIFY changed)
    Q_PROPERTY(bool whiteInk READ whiteInk NOTIFY changed)
    Q_PROPERTY(int dayPhase READ dayPhase NOTIFY changed)
    Q_PROPERTY(bool birds READ birds NOTIFY changed)
    Q_PROPERTY(bool fireworks READ fireworks NOTIFY changed)
    Q_PROPERTY(bool sunShown READ sunShown NOTIFY changed)
    Q_PROPERTY(bool moonShown READ moonShown NOTIFY changed)
    Q_PROPERTY(double bodyX READ bodyX NOTIFY changed)
    Q_PROPERTY(double bodyY READ bodyY NOTIFY changed)
    Q_PROPERTY(QColor sunCore READ sunCore NOTIFY changed)
    Q_PROPERTY(QColor sunGlow READ sunGlow NOTIFY changed)
    Q_PROPERTY(double moonPhase READ moonPhase NOTIFY changed)
    Q_PROPERTY(bool southern READ southern NOTIFY changed)
    Q_PROPERTY(QString moonLabel READ moonLabel NOTIFY changed)
    Q_PROPERTY(bool horizonLine READ horizonLine NOTIFY changed)
    Q_PROPERTY(QColor titleInk READ titleInk NOTIFY changed)
    Q_PROPERTY(QColor subtitleInk READ subtitleInk NOTIFY changed)
    Q_PROPERTY(QFont titleFont READ titleFont NOTIFY changed)
    Q_PROPERTY(QFont subtitleFont READ subtitleFont NOTIFY changed)
    // The title keeps to one line, shrinking to 0.8 of its size.
    Q_PROPERTY(bool titleOneLine READ titleOneLine NOTIFY changed)
    Q_PROPERTY(int subtitleLines READ subtitleLines NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY changed)
    Q_PROPERTY(bool sea READ sea NOTIFY changed)
    Q_PROPERTY(QVariantList seaSky READ seaSky NOTIFY changed)
    Q_PROPERTY(bool seaStartsOut READ seaStartsOut NOTIFY changed)
    Q_PROPERTY(int seaSurprise READ seaSurprise NOTIFY changed)
    Q_PROPERTY(int season READ season NOTIFY changed)
    // The bottle on the sea's sand ({"id", "title", "note"}; empty for none,
    // without shells, and while anything needs the user).
    Q_PROPERTY(QVariantMap bottle READ bottle NOTIFY changed)
    // Each increment plays the sunrise, or the sun's dip.
    Q_PROPERTY(int rises READ rises NOTIFY risesChanged)
    Q_PROPERTY(int dips READ dips NOTIFY dipsChanged)
    Q_PROPERTY(double sunriseDrop READ sunriseDrop NOTIFY changed)
    Q_PROPERTY(double sidePadding READ sidePadding CONSTANT)
    Q_PROPERTY(double bottomPadding READ bottomPadding CONSTANT)
    Q_PROPERTY(double lineSpacing READ lineSpacing CONSTANT)
    Q_PROPERTY(double sunBox READ sunBox CONSTANT)
    Q_PROPERTY(double sunHit READ sunHit CONSTANT)
    Q_PROPERTY(double moonSize READ moonSize CONSTANT)
    Q_PROPERTY(double horizonLineHeight READ horizonLineHeight CONSTANT)
    Q_PROPERTY(double seaHeight READ seaHeight CONSTANT)
    Q_PROPERTY(double seaHorizonAt READ seaHorizonAt CONSTANT)
    Q_PROPERTY(int riseHold READ riseHold CONSTANT)
    Q_PROPERTY(int riseSettle READ riseSettle CONSTANT)
    Q_PROPERTY(double dipDepth READ dipDepth CONSTANT)
    Q_PROPERTY(int dipDown READ dipDown CONSTANT)
    Q_PROPERTY(int dipBack READ dipBack CONSTANT)

  public:
    // The defaults keep the once-a-day sunrise and the rare visitors (the
    // model's unless given; none keeps nothing).
    explicit HorizonHeaderModel(AppModel& model, QObject* parent = nullptr);
    HorizonHeaderModel(AppModel& model, UserDefaults* defaults, QObject* parent = nullptr);

    // What the host hands the header.
    struct Given {
        QString title;
        QString subtitle;
        double topInset = 0;
        bool stillWater = false;
        std::vector<Shell> shells;
        std::optional<Timestamp> clearedAt;
        bool morning = false;
        std::optional<double> wordsWidth;
        bool wordsOnly = false;
        friend bool operator==(const Given&, const Given&) = default;
    };
    void give(Given given);
    const Given& given() const { return given_; }

    QString title() const { return given_.title; }
    QString subtitle() const { return given_.subtitle; }
    double topInset() const { return given_.topInset; }
    bool stillWater() const { return given_.stillWater; }
    bool wordsOnly() const { return given_.wordsOnly; }
    double wordsLimit() const;
    QVariantList shells() const;

    double width() const { return width_; }
    void setWidth(double width);
    double textEnd() const { return textEnd_; }
    void setTextEnd(double end);
    bool dark() const { return dark_; }
    void setDark(bool on);
    bool increaseContrast() const { return increaseContrast_; }
    void setIncreaseContrast(bool on);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool on);
    bool remembers() const { return defaults_ != nullptr; }

    QDateTime now() const;
    double bandHeight() const { return given_.topInset + header::HorizonHeaderLayout::bandHeight; }
    double fullHeight() const { return bandHeight() + look_.bottomPadding; }
    QVariantList sky() const;
    bool whiteInk() const { return look_.whiteInk; }
    int dayPhase() const { return int(look_.dayPhase); }
    bool birds() const { return surprise_ == Surprise::birds; }
    bool fireworks() const { return look_.fireworks; }
    bool sunShown() const { return look_.body == header::SkyBody::sun; }
    bool moonShown() const { return look_.body == header::SkyBody::moon; }
    double bodyX() const { return look_.bodyAt.x(); }
    double bodyY() const { return look_.bodyAt.y(); }
    QColor sunCore() const;
    QColor sunGlow() const;
    double moonPhase() const { return look_.moonPhase; }
    bool southern() const { return look_.southern; }
    QString moonLabel() const { return look_.moonLabel; }
    bool horizonLine() const { return look_.horizonLine; }
    QColor titleInk() const;
    QColor subtitleInk() const;
    QFont titleFont() const;
    QFont subtitleFont() const;
    bool titleOneLine() const { return oneLine_; }
    int subtitleLines() const { return given_.wordsOnly ? 1 : 2; }
    QString accessibleName() const;
    QString accessibleValue() const { return look_.accessibleValue; }
    bool sea() const { return look_.sea; }
    QVariantList seaSky() const;
    bool seaStartsOut() const { return look_.seaStartsOut; }
    // The sea's visitor: the surprise unless it is the birds; -1 for none.
    int seaSurprise() const;
    int season() const;
    QVariantMap bottle() const { return bottle_; }
    // The user put the note of bottle `id` away: it never washes up again.
    Q_INVOKABLE void markBottleOpened(const QString& id);
    std::optional<Surprise> surprise() const { return surprise_; }
    int rises() const { return rises_; }
    int dips() const { return dips_; }
    double sunriseDrop() const { return header::sunriseDrop(bandHeight(), look_.bodyAt.y()); }
    const header::HorizonHeaderLook& look() const { return look_; }

    static double sidePadding() { return header::HorizonHeaderLayout::sidePadding; }
    static double bottomPadding() { return header::HorizonHeaderLayout::bottomPadding; }
    static double lineSpacing() { return header::HorizonHeaderLayout::lineSpacing; }
    static double sunBox() { return header::HorizonHeaderLayout::sunBox; }
    static double sunHit() { return header::HorizonHeaderLayout::sunHit; }
    static double moonSize() { return header::HorizonHeaderLayout::moonSize; }
    static double horizonLineHeight() { return header::HorizonHeaderLayout::horizonLine; }
    static double seaHeight() { return header::HorizonHeaderLayout::seaHeight; }
    static double seaHorizonAt() { return header::HorizonHeaderLayout::seaHorizonAt; }
    static int riseHold() { return header::HorizonHeaderLayout::riseHold; }
    static int riseSettle() { return header::HorizonHeaderLayout::riseSettle; }
    static double dipDepth() { return header::HorizonHeaderLayout::dipDepth; }
    static int dipDown() { return header::HorizonHeaderLayout::dipDown; }
    static int dipBack() { return header::HorizonHeaderLayout::dipBack; }

    // The header came on screen: the sun may rise, and the showing's
    // surprise is drawn.
    Q_INVOKABLE void appeared();
    // A click on the sun: it dips, unless motion is reduced.
    Q_INVOKABLE void sunClicked();
    // The surprise draws and their random numbers (set for tests and the
    // gallery).
    using Draw = std::function<std::optional<Surprise>(Timestamp now, DayPhase phase, bool stillWater, bool noBirds)>;
    void setDraw(Draw draw) { draw_ = std::move(draw); }

  signals:
    // Something drawn changed: the look, the clock or the host's words.
    void changed();
    void viewSet();
    void risesChanged();
    void dipsChanged();

  private:
    // Works out the look again; tells `changed` only when it or the clock
    // moved, or when `force`d (the host's words changed).
    void refresh(bool force = false);
    // Reads again what the header shows from the model (the glass look, the
    // bottle) and hears the fields read; true when any of it moved.
    bool follow();
    // The same without telling; true when the look or the clock moved.
    bool relook();
    void maybeRise();
    AppModel& model_;
    UserDefaults* defaults_;
    Given given_;
    double width_ = 0;
    double textEnd_ = 0;
    bool dark_ = false;
    bool increaseContrast_ = false;
    bool reduceMotion_ = false;
    Timestamp now_;
    header::HorizonHeaderLook look_;
    std::optional<Surprise> surprise_;
    int rises_ = 0;
    int dips_ = 0;
    bool shown_ = false;
    bool oneLine_ = false;
    QVariantMap bottle_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce followSoon_{this, [this] {
                             if (follow())
                                 emit changed();
                         }};
    Draw draw_;
};

// The sun of the header: its glow, 80 points across, and its core.
class HorizonSun : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor core READ core WRITE setCore NOTIFY changed)
    Q_PROPERTY(QColor glow READ glow WRITE setGlow NOTIFY changed)

  public:
    explicit HorizonSun(QQuickItem* parent = nullptr);
    QColor core() const { return core_; }
    void setCore(const QColor& c);
    QColor glow() const { return glow_; }
    void setGlow(const QColor& c);
    void paint(QPainter* painter) override;

  signals:
    void changed();

  private:
    QColor core_;
    QColor glow_;
};

} // namespace brx
