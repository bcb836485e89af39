#pragma once

// The sky-and-shore scene: the sky of this moment at the user's place (its
// gradient, stars, the sun on its daily arc or the moon on its nightly one),
// the sea under a thin horizon line with the light's glints and a few ripple
// lines, and, when items were closed today, the beach with a shell for each,
// a seasonal visitor and a bottle with a note. Tapping the sun makes it dip;
// tapping the bottle opens its note; tapping a shell opens its bubble for
// 4 s; tapping the water spreads rings, and at night the pointer leaves
// glows on it. A surprise's creature surfaces once after the scene comes on
// screen. The sun and moon move only with `now`; on coming on screen the
// sun settles, the glints and ripples sway for about 17 s and the water goes
// out, uncovering the shells one by one, all as functions of the time since,
// played only while the window is in use and not at all under reduced
// motion. Drawn with QPainter, so frames render offscreen as well.

#include "ui/DayPhase.h"
#include "foundation/Timestamp.h"
#include "model/records/Bottle.h"
#include "ui/Paper.h"
#include "ui/SceneMotion.h"
#include "ui/ShoreSceneBeach.h"
#include "ui/SayingFade.h"
#include "ui/SceneItem.h"
#include "ui/ShoreSceneSea.h"

#include <QTimer>

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

// The light over the sea: the sun by day, the moon by night.
struct VeskLight {
    double x = 0;
    double y = 0;
    double brightness = 0; // L: 0 when the sun is down or the moon is not up
    Paper::RGBA color;     // the sun's core or the moon's colour
    Paper::RGBA glow;      // the sun's glow
    bool moonUp = false;
    double moonPhase = 0;
};
// The light at `now` for a scene `width` wide with its horizon `horizon`
// points from the top.
VeskLight veskLight(Timestamp now, double latitude, double longitude, double width, double horizon, bool dark,
                    DayPhase phase);

// The motion that follows the scene coming on screen, `t` seconds after:
// how far the sun has settled (0 to 1), the sway of glints and ripples
// (0 to 1), how far the water has gone out (0: the shore below the scene,
// 1: at its place; 1 throughout when it started out), and the opacity of the
// season visitor and of the bottle.
struct VeskMotion {
    double settled = 1;
    double drift = 1;
    double shore = 1;
    double visitor = 1;
    double bottle = 1;
};
VeskMotion veskMotion(double t, bool reduceMotion, bool startedOut);
// The length of that motion in seconds.
inline constexpr double kVeskMotionEnd = 17.1;

// The accessibility label: the shells' lines after "The vesk is out, with a
// shell for each thing done today: "; empty without shells shown.
QString veskSceneLabel(const std::vector<Shell>& shells, bool showsShells);
// Where a bottle's note sits: at most 300 points wide (24 in from the
// edges), centred under the horizon, never centred above 48 points.
QRectF veskNoteFrame(double width, double horizon, double height);

class VeskScene : public SceneItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList sky READ sky WRITE setSky NOTIFY sceneChanged)
    Q_PROPERTY(bool showsSun READ showsSun WRITE setShowsSun NOTIFY sceneChanged)
    Q_PROPERTY(double horizonAt READ horizonAt WRITE setHorizonAt NOTIFY sceneChanged)
    Q_PROPERTY(bool showsShells READ showsShells WRITE setShowsShells NOTIFY sceneChanged)
    Q_PROPERTY(int surprise READ surprise WRITE setSurprise NOTIFY sceneChanged)
    Q_PROPERTY(QVariantMap bottle READ bottle WRITE setBottle NOTIFY sceneChanged)
    Q_PROPERTY(bool readsBottles READ readsBottles WRITE setReadsBottles NOTIFY sceneChanged)
    Q_PROPERTY(bool startsOut READ startsOut WRITE setStartsOut NOTIFY sceneChanged)
    Q_PROPERTY(QString label READ label NOTIFY sceneChanged)

  public:
    explicit VeskScene(QQuickItem* parent = nullptr);
    ~VeskScene() override;

    // The sky's colours top to bottom; empty: the sky of the moment.
    QVariantList sky() const;
    void setSky(const QVariantList& colours);
    bool showsSun() const { return showsSun_; }
    void setShowsSun(bool shows);
    double horizonAt() const { return horizonAt_; }
    void setHorizonAt(double at);
    bool showsShells() const { return showsShells_; }
    void setShowsShells(bool shows);
    int surprise() const { return surprise_ ? int(*surprise_) : -1; }
    void setSurprise(int surprise);
    // A map with "id", "title" and "note"; empty: no bottle.
    QVariantMap bottle() const;
    void setBottle(const QVariantMap& bottle);
    // Whether anyone hears of read bottles (openBottle): only then does a
    // bottle lie on the sand.
    bool readsBottles() const { return readsBottles_; }
    void setReadsBottles(bool reads);
    // The water is out from the start (false: the list has just become
    // clear, and the water is seen going out).
    bool startsOut() const { return startsOut_; }
    void setStartsOut(bool out);

    QString label() const { return veskSceneLabel(shells_, showsShells_); }
    bool running() const override;
    // A surprise's creature is on its visit (not yet over), for tests.
    bool visiting() const;
    // The time of the motion drawn now.
    double motionTime() const;
    // Shows the motion at `t`, idle (for the gallery's pictures of a moment,
    // and tests).
    Q_INVOKABLE void showMotionAt(double t);
    // The scene has come on screen: its motion starts from the beginning
    // (called when made in QML and when shown again).
    void appeared();
    std::optional<Bottle> reading() const { return reading_; }
    int dips() const { return dips_; }
    // A tap at `point`: the note closes, the bottle opens its note, a
    // bubble closes, a shell opens its bubble, the sun dips, or the water
    // rings.
    void tapAt(QPointF point);
    // The pointer over the scene: glows on the water at night; the pointing
    // hand over what takes a click.
    void hoverAt(QPointF point);
    // The shell whose bubble is open.
    std::optional<QString> saying() const { return saying_; }
    // Opens the bubble of shell `id` at once (for the gallery's picture of it
    // open) or, as a click does, fading in (openSaying); either closes by
    // itself after 4 s.
    Q_INVOKABLE void showSaying(const QString& id);
    void openSaying(const QString& id);
    void hideSaying();
    // Shows the surprise's visit at `t` seconds, idle, and the bottle's note
    // open (for the gallery's pictures of a moment).
    Q_INVOKABLE void showVisitAt(double t);
    Q_INVOKABLE void showNote();
    const WaterTouches& touches() const { return touches_; }
    // The beach drawn now for a size.
    Beach beach(QSizeF size) const;

    void draw(QPainter& painter, QSizeF size) const override;
    std::vector<ShellButton> shellButtonsAt(QSizeF size) const override;
    std::optional<QPointF> visitorFootAt(QSizeF size) const override;

  signals:
    // The user has read the bottle's note (it closed).
    void openBottle(const QVariantMap& bottle);

  protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void follow() override;
    void frame() override;
    void openShell(const QString& id) override { openSaying(id); }

  private:
    // What a click at `point` reaches of the parts that take one (the note
    // open aside): the bottle, the open bubble, a shell (its id and where it
    // takes the click), the sun, or none of them.
    struct Reach {
        enum Part { nothing, bottle, saying, shell, sun } part = nothing;
        QString shellId;
        QString shellLine;
        QRectF shellFrame;
    };
    Reach reachAt(QPointF point) const;
    void openNote();
    void closeNote();
    DayPhase phase() const;
    // The sun's core centre, when it is drawn.
    std::optional<QPointF> sunCore(QSizeF size) const;
    std::optional<QPointF> bottleCentre(QSizeF size) const;
    void startVisit();
    double shoreAt(double t, QSizeF size) const;
    // A shell's opacity at motion time `t`: fading in once the water passed it.
    double shellShown(const ShellPlace& place, double t, QSizeF size) const;
    double bottleRock() const;
    QRectF waterRect(QSizeF size) const;

    std::optional<std::vector<Paper::RGBA>> sky_;
    bool showsSun_ = true;
    double horizonAt_ = 0.45;
    bool showsShells_ = true;
    std::optional<Surprise> surprise_;
    std::optional<Bottle> bottle_;
    bool readsBottles_ = false;
    bool startsOut_ = true;
    SceneRun motion_;
    SceneRun dip_;
    SceneRun visit_;
    WaterTouches touches_;
    int dips_ = 0;
    std::optional<Bottle> reading_;
    std::optional<QString> saying_;
    QTimer sayingTimer_;
    SayingFade fade_;
    // The note fades in as it opens and out as it closes (with the bubbles'
    // motion); the bottle it shows is kept until its fade has ended.
    SayingFade noteFade_;
    std::optional<Bottle> noteDrawn_;
};

} // namespace brx
