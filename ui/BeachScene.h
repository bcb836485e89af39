#pragma once

// The beach scene: a small animated beach under or beside the list, the sea
// or the horizon at its top and sand below. A sandpiper plays one of its two
// runs (ui/Sandpiper.h): with the waves while the list holds work, up the
// beach to sleep once it is clear. A sandcastle gains a part with each thing
// finished today (a bucket and spade before the first) and flies a flag once
// the list is clear; today's shells lie by it and say when their item was
// closed when clicked. A run plays once when the scene comes on screen or
// the list's state changes, only while its window is in use, and never under
// reduced motion; all else is still. Drawn with QPainter, so frames render
// offscreen as well.
//   SandpiperBeach { clear: ...; closedToday: ...; shells: ...; now: ...
//                    inUse: WindowWatch.inUse; reduceMotion: ...; dark: ... }

#include "foundation/Timestamp.h"
#include "ui/SceneMotion.h"
#include "ui/SayingFade.h"
#include "ui/SceneItem.h"

#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <optional>
#include <vector>

namespace brx {

// Where the shells lie (fractions of the band, and their turn in degrees).
struct ShellSpot {
    double x;
    double y;
    double turn;
};
extern const std::array<ShellSpot, 5> kShellSpots;

// The castle's stage: the things finished today, 0 to 6.
int castleStage(int closedToday);
// The shells shown: the last five.
std::vector<Shell> beachShells(const std::vector<Shell>& shells);
// The centre of a saying over a shell at `spotX` (a fraction) in a scene
// `width` wide: kept 128 points in from both edges, the right one winning.
double sayingCentreX(double width, double spotX);
// The scene's accessibility label.
QString sandpiperBeachLabel(bool clear, int closedToday, bool hasShells);

class SandpiperBeach : public SceneItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool clear READ clear WRITE setClear NOTIFY clearChanged)
    Q_PROPERTY(int closedToday READ closedToday WRITE setClosedToday NOTIFY sceneChanged)
    Q_PROPERTY(Above above READ above WRITE setAbove NOTIFY sceneChanged)
    Q_PROPERTY(bool glassSea READ glassSea WRITE setGlassSea NOTIFY sceneChanged)
    Q_PROPERTY(QString label READ label NOTIFY sceneChanged)

  public:
    // What lies directly above the scene where it is placed.
    enum class Above { sky, sea, sand };
    Q_ENUM(Above)

    explicit SandpiperBeach(QQuickItem* parent = nullptr);
    ~SandpiperBeach() override;

    bool clear() const { return clear_; }
    void setClear(bool clear);
    int closedToday() const { return closedToday_; }
    void setClosedToday(int count);
    Above above() const { return above_; }
    void setAbove(Above above);
    bool glassSea() const { return glassSea_; }
    void setGlassSea(bool glassSea);

    QString label() const;
    bool running() const override { return run_.running(); }
    bool isNight() const;
    // The run time drawn now.
    double runTime() const;
    // Shows the run at `t`, idle (for the gallery's pictures of a moment of
    // the run, and tests).
    Q_INVOKABLE void showRunAt(double t);
    // The scene has come on screen: a run starts unless a beach ran one in
    // the same clear state within the last 600 s (called when made in QML).
    void appeared();
    // The shell whose saying shows, if any.
    std::optional<QString> saying() const { return saying_; }
    // A click at `point` in the scene: a shell shows its saying; the saying
    // itself clears it.
    void clickAt(QPointF point);
    // The pointer at `point`: the shell under it gives its tooltip; over a
    // shell or the open saying it is the pointing hand.
    void hoverAt(QPointF point);

    void draw(QPainter& painter, QSizeF size) const override;
    std::vector<ShellButton> shellButtonsAt(QSizeF size) const override;
    std::optional<QPointF> visitorFootAt(QSizeF size) const override;

    // The last run started by any beach in the process: its clear state and
    // when (wall time); none before the first.
    static std::optional<std::pair<bool, Timestamp>>& lastRun();

  signals:
    void clearChanged();

  protected:
    void componentComplete() override;
    void mousePressEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void follow() override;
    void frame() override;
    void openShell(const QString& id) override;

  private:
    // The open bubble takes a click at `point`.
    bool sayingAt(QPointF point) const;
    void startRun();

    bool clear_ = false;
    int closedToday_ = 0;
    Above above_ = Above::sky;
    bool glassSea_ = false;
    bool shown_ = false; // has come on screen: later changes of clear start runs
    SceneRun run_;
    QTimer sayingTimer_;
    std::optional<QString> saying_;
    SayingFade fade_;
};

} // namespace brx
