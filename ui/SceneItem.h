#pragma once

// What the all-clear scenes share as items of a view: the moment drawn and
// the place, today's shells, the seasonal visitor, the window's use, reduced
// motion and the scheme, and frames that come only while motion runs and the
// scene is shown (a hidden scene's motion waits as it does out of use). Each
// scene draws itself with QPainter (so frames render offscreen as well) and
// says, through `follow`, what its motion does when the window's use or
// reduced motion changes.

#include "foundation/Timestamp.h"
#include "ui/Shells.h"
#include "ui/ShoreKit.h"
#include "ui/ShownPaintedItem.h"

#include <QDateTime>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

class Clock;

class SceneItem : public ShownPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY sceneChanged)
    Q_PROPERTY(QVariantList shells READ shellList WRITE setShellList NOTIFY sceneChanged)
    Q_PROPERTY(int season READ season WRITE setSeason NOTIFY sceneChanged)
    Q_PROPERTY(bool inUse READ inUse WRITE setInUse NOTIFY sceneChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY sceneChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY sceneChanged)
    Q_PROPERTY(double latitude READ latitude WRITE setLatitude NOTIFY sceneChanged)
    Q_PROPERTY(double longitude READ longitude WRITE setLongitude NOTIFY sceneChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    // The line of the shell under the pointer (its tooltip), empty for none,
    // and the rectangle the tooltip stands by.
    Q_PROPERTY(QString shellTip READ shellTip NOTIFY shellTipChanged)
    Q_PROPERTY(QRectF shellTipRect READ shellTipRect NOTIFY shellTipChanged)
    // The shells that take a click now, for assistive technology: maps with
    // "id", "label" (the shell's line and caption) and "x", "y", "width",
    // "height" (where a click takes it).
    Q_PROPERTY(QVariantList shellButtons READ shellButtons NOTIFY shellButtonsChanged)
    // The seasonal figure while one stands on the sand, for its tooltip and
    // assistive technology: "label", "tip" and "x", "y", "width", "height"
    // (where it is drawn); empty while none does.
    Q_PROPERTY(QVariantMap visitor READ visitor NOTIFY shellButtonsChanged)

  public:
    // `fps`: frames a second while motion runs.
    SceneItem(int fps, QQuickItem* parent);
    ~SceneItem() override;

    // The clock of the motion (the system's unless a test sets another).
    void setClock(Clock& clock) { clock_ = &clock; }

    QDateTime now() const { return now_; }
    void setNow(const QDateTime& now);
    QVariantList shellList() const { return shellsToVariant(shells_); }
    void setShellList(const QVariantList& shells) { setShells(shellsFromVariant(shells)); }
    void setShells(std::vector<Shell> shells);
    // -1 none, else the Season's number.
    int season() const { return season_ ? int(*season_) : -1; }
    void setSeason(int season);
    bool inUse() const { return inUse_; }
    void setInUse(bool inUse);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduceMotion);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    double latitude() const { return latitude_; }
    void setLatitude(double latitude);
    double longitude() const { return longitude_; }
    void setLongitude(double longitude);

    virtual bool running() const = 0;
    // Nothing to draw now: the scene then has no contents (no picture to
    // paint, hold or lay over the window) until it has again.
    virtual bool blank() const { return false; }
    QString shellTip() const { return shellTip_; }
    QRectF shellTipRect() const { return shellTipRect_; }

    // A shell that takes a click: its id, label and the rectangle a click
    // takes it in.
    struct ShellButton {
        QString id;
        QString label;
        QRectF frame;
        friend bool operator==(const ShellButton&, const ShellButton&) = default;
    };
    // The shells shown now in a scene of `size` that a click opens (none
    // in a scene without shells).
    virtual std::vector<ShellButton> shellButtonsAt(QSizeF) const { return {}; }
    QVariantList shellButtons() const;
    // Where the seasonal figure's foot stands in a scene of `size`; none
    // while the scene draws none.
    virtual std::optional<QPointF> visitorFootAt(QSizeF) const { return std::nullopt; }
    QVariantMap visitor() const;
    // Presses shell `id` as a click on it does (its bubble opens); nothing
    // when it takes no click now.
    Q_INVOKABLE void pressShell(const QString& id);

    void paint(QPainter* painter) override { draw(*painter, size()); }
    // Draws the whole scene into `painter` for a size.
    virtual void draw(QPainter& painter, QSizeF size) const = 0;

  signals:
    void sceneChanged();
    void runningChanged();
    void shellTipChanged();
    void shellButtonsChanged();

  protected:
    bool awake() const { return inUse_ && !reduceMotion_ && isVisible(); }
    double continuousNow() const;
    Timestamp wallNow() const;
    Timestamp moment() const;
    // Moves the motion on after the window's use or reduced motion changed.
    virtual void follow() = 0;
    // Frames run while `running()`; tells when that changed from `was`.
    void showRunning(bool was);
    // Called on each frame while running.
    virtual void frame() = 0;
    // Showing or hiding the scene (itself or a parent) moves the motion on.
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    // The shell under the pointer, or none.
    void setShellTip(const QString& tip, const QRectF& rect);
    // Whether what lies under the pointer takes a click: the pointing hand
    // there, the usual arrow elsewhere.
    void pointAt(bool clickable);
    void hoverLeaveEvent(QHoverEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    // Opens the bubble of shell `id`, as a click on it does.
    virtual void openShell(const QString&) {}
    // Tells of a change of the shells that take clicks.
    void checkShellButtons();
    // Draws the scene again, or lets its picture go while it is blank.
    void redraw();

    std::vector<Shell> shells_;
    std::optional<Season> season_;

  private:
    QString shellTip_;
    QRectF shellTipRect_;
    std::optional<QRectF> visitorFrame_;
    bool pointing_ = false;
    Clock* clock_;
    QDateTime now_;
    bool inUse_ = false;
    bool reduceMotion_ = false;
    bool dark_ = false;
    double latitude_;
    double longitude_;
    QTimer frames_;
    std::vector<ShellButton> buttons_;
};

} // namespace brx
