/*
 * Holds the inputs the scenes share and turns each real change of one into sceneChanged, which
 * redraws and works out again where the shells and the visitor can be reached. A change of window
 * use or reduced motion goes through follow() before that signal, so the subclass has moved its
 * motion on by the time the scene is redrawn. The frame timer is started and stopped in
 * showRunning(), whose callers must read running() before they touch the motion.
 */
#include "ui/SceneItem.h"

#include "foundation/Clock.h"
#include "ui/Sky.h"

#include <QCursor>
#include <algorithm>

namespace brx {

SceneItem::SceneItem(int fps, QQuickItem* parent)
    : ShownPaintedItem(parent), clock_(&Clock::system()), now_(QDateTime::currentDateTimeUtc()) {
    const Sky::Place place = Sky::place();
    latitude_ = place.latitude;
    longitude_ = place.longitude;
    setAcceptedMouseButtons(Qt::LeftButton);
    // Whole milliseconds: 30 frames a second give an interval of 33. A rate of zero would divide
    // by zero.
    frames_.setInterval(1000 / fps);
    connect(&frames_, &QTimer::timeout, this, [this] {
        // frame() may end the motion, so the state is read before it and compared after.
        const bool was = running();
        frame();
        showRunning(was);
    });
    connect(this, &SceneItem::sceneChanged, this, [this] {
        redraw();
        checkShellButtons();
    });
    // The water going out uncovers shells as the motion runs.
    connect(this, &SceneItem::runningChanged, this, &SceneItem::checkShellButtons);
}

SceneItem::~SceneItem() = default;

double SceneItem::continuousNow() const { return clock_->continuousNow(); }
Timestamp SceneItem::wallNow() const { return clock_->now(); }
// Divided as a double to keep the fraction: 1500 ms become 1.5 s.
Timestamp SceneItem::moment() const { return Timestamp::fromUnixSeconds(double(now_.toMSecsSinceEpoch()) / 1000); }

void SceneItem::checkShellButtons() {
    std::vector<ShellButton> now = shellButtonsAt(size());
    const std::optional<QPointF> foot = season_ ? visitorFootAt(size()) : std::nullopt;
    const std::optional<QRectF> visitor = foot ? std::optional(seasonVisitorFrame(*season_, *foot)) : std::nullopt;
    // sceneChanged also comes for changes that move neither, such as the scheme, and views should
    // not rebuild their buttons for those.
    if (now == buttons_ && visitor == visitorFrame_)
        return;
    buttons_ = std::move(now);
    visitorFrame_ = visitor;
    emit shellButtonsChanged();
}

QVariantMap SceneItem::visitor() const {
    // The label follows season_ at once, but the frame is the one checkShellButtons() last stored,
    // so both have to be present.
    if (!season_ || !visitorFrame_)
        return {};
    return {{QStringLiteral("label"), seasonVisitorLabel(*season_)},
            {QStringLiteral("tip"), seasonVisitorTip(*season_)},
            {QStringLiteral("x"), visitorFrame_->x()},
            {QStringLiteral("y"), visitorFrame_->y()},
            {QStringLiteral("width"), visitorFrame_->width()},
            {QStringLiteral("height"), visitorFrame_->height()}};
}

QVariantList SceneItem::shellButtons() const {
    QVariantList out;
    for (const ShellButton& b : buttons_)
        out.push_back(QVariantMap{{QStringLiteral("id"), b.id},
                                  {QStringLiteral("label"), b.label},
                                  {QStringLiteral("x"), b.frame.x()},
                                  {QStringLiteral("y"), b.frame.y()},
                                  {QStringLiteral("width"), b.frame.width()},
                                  {QStringLiteral("height"), b.frame.height()}});
    return out;
}

void SceneItem::pressShell(const QString& id) {
    // Asks the scene afresh instead of reading buttons_, so a shell that has stopped taking clicks
    // since the last check is not opened.
    const std::vector<ShellButton> now = shellButtonsAt(size());
    if (std::any_of(now.begin(), now.end(), [&](const ShellButton& b) { return b.id == id; }))
        openShell(id);
}

void SceneItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    ShownPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The frames are in the item's own coordinates, so a mere move leaves them as they are.
    if (newGeometry.size() != oldGeometry.size())
        checkShellButtons();
}

void SceneItem::showRunning(bool was) {
    // Starting a timer that already runs begins its interval again, so the next frame comes a full
    // interval after this one was handled.
    if (running())
        frames_.start();
    else
        frames_.stop();
    if (was != running())
        emit runningChanged();
    redraw();
}

void SceneItem::redraw() {
    // The content is marked changed while the item has contents, so that
    // the window lets go of the picture once the flag is off.
    const bool drawn = !blank();
    // update() is ignored on an item without this flag, so the flag goes on before the call and
    // comes off only after it.
    if (drawn)
        setFlag(ItemHasContents, true);
    update();
    if (!drawn)
        setFlag(ItemHasContents, false);
}

void SceneItem::itemChange(ItemChange change, const ItemChangeData& data) {
    ShownPaintedItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged)
        follow();
}

namespace {

// Stores `value` and tells of the change; false when it was the same.
template <class T> bool changeField(T& field, T value) {
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

void SceneItem::setNow(const QDateTime& now) {
    if (changeField(now_, now))
        emit sceneChanged();
}

void SceneItem::setShells(std::vector<Shell> shells) {
    if (changeField(shells_, std::move(shells)))
        emit sceneChanged();
}

void SceneItem::setShellTip(const QString& tip, const QRectF& rect) {
    // Without a tip the rectangle is dropped, so moving between two places that have none counts
    // as no change.
    const QRectF at = tip.isEmpty() ? QRectF() : rect;
    if (tip == shellTip_ && at == shellTipRect_)
        return;
    shellTip_ = tip;
    shellTipRect_ = at;
    emit shellTipChanged();
}

void SceneItem::pointAt(bool clickable) {
    if (clickable == pointing_)
        return;
    pointing_ = clickable;
    if (clickable)
        setCursor(QCursor(Qt::PointingHandCursor));
    else
        unsetCursor();
}

void SceneItem::hoverLeaveEvent(QHoverEvent* event) {
    setShellTip({}, {});
    pointAt(false);
    ShownPaintedItem::hoverLeaveEvent(event);
}

void SceneItem::setSeason(int season) {
    // 0 and 1 choose a season and any other number, such as -1, clears it. season() reads back the
    // enum's own value, so these numbers must match the enum.
    const std::optional<Season> s = season == 0   ? std::optional<Season>(Season::halloween)
                                    : season == 1 ? std::optional<Season>(Season::winter)
                                                  : std::nullopt;
    if (changeField(season_, s))
        emit sceneChanged();
}

void SceneItem::setInUse(bool inUse) {
    if (!changeField(inUse_, inUse))
        return;
    follow();
    emit sceneChanged();
}

void SceneItem::setReduceMotion(bool reduceMotion) {
    if (!changeField(reduceMotion_, reduceMotion))
        return;
    follow();
    emit sceneChanged();
}

void SceneItem::setDark(bool dark) {
    if (changeField(dark_, dark))
        emit sceneChanged();
}

void SceneItem::setLatitude(double latitude) {
    if (changeField(latitude_, latitude))
        emit sceneChanged();
}

void SceneItem::setLongitude(double longitude) {
    if (changeField(longitude_, longitude))
        emit sceneChanged();
}

} // namespace brx
