#pragma once

// The small life of the glass sea: the surprise of a showing (birds for the
// sky, or a fish, a dolphin or a whale for the sea), the creature that
// surfaces once for it, and the touches of the water (rings where the user
// clicks it and, at night, glows that follow the pointer). Each view draws
// only while something moves on it and asks for no frame at rest.
//   SeaSurprise { id: surprise; clear: ... }   // surprise.appeared() when shown
//   SeaVisitor { surprise: surprise.seaVisitor; waterline: sea.waterline; lightAt: light.lightAt }
//   WaterTouches { beach: ...; waterline: sea.waterline; night: ... }

#include "foundation/Timestamp.h"
#include "ui/DayPhase.h"
#include "ui/SceneItem.h"
#include "ui/SceneMotion.h"
#include "ui/ShoreSceneSea.h"
#include "ui/SkySurprise.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brx {

class Clock;

// The water of a scene `size` big whose sea starts `waterline` (a fraction)
// down, or over the beach (whose sea starts at 0.42 and whose water is the
// top 0.82 × 0.3 of what lies below): 4 points under the horizon down to
// the water's lower edge.
QRectF sceneWater(QSizeF size, bool beach, double waterline);
// Where a sea visitor takes the sun to stand: along 0.62 to 0.96 of the
// width as the light walks its arc, or at 0.79 with no light.
double visitorSunX(double width, std::optional<double> lightAt);

// The surprise of the scene's showing: rolled when it comes on screen (still
// water while the list is clear), and again with still water and no birds
// when the list turns clear, where a surprise that comes replaces the one
// before. `visits` counts the surprises handed out, so that each is a new
// visit.
class SeaSurprise : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool clear READ clear WRITE setClear NOTIFY clearChanged)
    // Whether the whale's and dolphin's days are kept in the standard user
    // defaults (false keeps nothing).
    Q_PROPERTY(bool remembers READ remembers WRITE setRemembers NOTIFY clearChanged)
    Q_PROPERTY(bool birds READ birds NOTIFY changed)
    // The sea's creature: Surprise's fish, dolphin or whale; -1 for none.
    Q_PROPERTY(int seaVisitor READ seaVisitor NOTIFY changed)
    Q_PROPERTY(int visits READ visits NOTIFY changed)

  public:
    using Draw = std::function<std::optional<Surprise>(Timestamp now, DayPhase phase, bool stillWater, bool noBirds)>;

    explicit SeaSurprise(QObject* parent = nullptr);

    // The clock and the draw (the system's unless set, for tests).
    void setClock(Clock& clock) { clock_ = &clock; }
    void setDraw(Draw draw) { draw_ = std::move(draw); }

    bool clear() const { return clear_; }
    void setClear(bool clear);
    bool remembers() const { return remembers_; }
    void setRemembers(bool remembers);
    std::optional<Surprise> surprise() const { return surprise_; }
    bool birds() const { return surprise_ == Surprise::birds; }
    int seaVisitor() const;
    int visits() const { return visits_; }

    // The scene has come on screen.
    Q_INVOKABLE void appeared();

  signals:
    void changed();
    void clearChanged();

  private:
    void roll(bool stillWater, bool noBirds, bool keepWithoutOne);

    Clock* clock_;
    Draw draw_;
    bool clear_ = false;
    bool remembers_ = true;
    bool shown_ = false;
    std::optional<Surprise> surprise_;
    int visits_ = 0;
};

// A creature's one visit to the sea: it waits out the lead-in, shows for its
// time and is then done for good (a new visit is a new view). Under reduced
// motion it is done at once and never drawn. It plays while its window is in
// use, takes no clicks and is hidden from accessibility.
class SeaVisitor : public SceneItem {
    Q_OBJECT
    QML_ELEMENT
    // Surprise's number; anything else draws nothing.
    Q_PROPERTY(int surprise READ surprise WRITE setSurprise NOTIFY sceneChanged)
    // How far down the water starts (a fraction of the height).
    Q_PROPERTY(double waterline READ waterline WRITE setWaterline NOTIFY sceneChanged)
    // The light's place along its arc (0 to 1), undefined for none.
    Q_PROPERTY(QVariant lightAt READ lightAt WRITE setLightAt NOTIFY sceneChanged)
    // DayPhase's number (dawn 0 … night 3).
    Q_PROPERTY(int phase READ phase WRITE setPhase NOTIFY sceneChanged)
    Q_PROPERTY(bool done READ done NOTIFY doneChanged)

  public:
    explicit SeaVisitor(QQuickItem* parent = nullptr);
    ~SeaVisitor() override;

    int surprise() const { return surprise_ ? int(*surprise_) : -1; }
    void setSurprise(int surprise);
    double waterline() const { return waterline_; }
    void setWaterline(double waterline);
    QVariant lightAt() const { return lightAt_ ? QVariant(*lightAt_) : QVariant(); }
    void setLightAt(const QVariant& at);
    int phase() const { return int(phase_); }
    void setPhase(int phase);

    bool done() const { return done_; }
    bool running() const override { return !done_ && visit_.running(); }
    // The time into the visit drawn now.
    double visitTime() const;
    // The visit as drawn for a size.
    SeaVisit visitFor(QSizeF size) const;
    void draw(QPainter& painter, QSizeF size) const override;

  signals:
    void doneChanged();

  protected:
    void componentComplete() override;
    void follow() override;
    void frame() override;

  private:
    // The visit is over: nothing more is drawn and no frame comes.
    void end();

    std::optional<Surprise> surprise_;
    double waterline_ = 0.86;
    std::optional<double> lightAt_;
    DayPhase phase_ = DayPhase::day;
    SceneRun visit_;
    bool started_ = false;
    bool done_ = false;
};

// Rings where the user clicks the water and, at night, glows that follow
// the pointer over it. Takes clicks only inside the water; frames run only
// while a touch lasts. Hidden from accessibility.
class WaterTouchesView : public SceneItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(WaterTouches)
    Q_PROPERTY(bool beach READ beach WRITE setBeach NOTIFY sceneChanged)
    Q_PROPERTY(double waterline READ waterline WRITE setWaterline NOTIFY sceneChanged)
    Q_PROPERTY(bool night READ night WRITE setNight NOTIFY sceneChanged)
    Q_PROPERTY(QRectF water READ water NOTIFY sceneChanged)

  public:
    explicit WaterTouchesView(QQuickItem* parent = nullptr);
    ~WaterTouchesView() override;

    bool beach() const { return beach_; }
    void setBeach(bool beach);
    double waterline() const { return waterline_; }
    void setWaterline(double waterline);
    bool night() const { return night_; }
    void setNight(bool night);
    QRectF water() const { return sceneWater(size(), beach_, waterline_); }

    const WaterTouches& touches() const { return touches_; }
    bool running() const override { return !touches_.empty(); }
    // Still water until it is touched.
    bool blank() const override { return touches_.empty(); }
    // A click and the pointer at `point`; a click outside the water is not
    // taken (false), so it reaches what lies beneath.
    bool clickAt(QPointF point);
    void hoverAt(QPointF point);
    void draw(QPainter& painter, QSizeF size) const override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void follow() override;
    void frame() override;

  private:
    bool beach_ = false;
    double waterline_ = 0.86;
    bool night_ = false;
    WaterTouches touches_;
};

} // namespace brx
