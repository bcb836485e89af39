#include "ui/SceneItem.h"

#include "foundation/Clock.h"
#include "ui/Sky.h"

namespace brx {

SceneItem::SceneItem(int fps, QQuickItem* parent)
    : QQuickPaintedItem(parent), clock_(&Clock::system()), now_(QDateTime::currentDateTimeUtc()) {
    const Sky::Place place = Sky::place();
    latitude_ = place.latitude;
    longitude_ = place.longitude;
    setAcceptedMouseButtons(Qt::LeftButton);
    frames_.setInterval(1000 / fps);
    connect(&frames_, &QTimer::timeout, this, [this] {
        const bool was = running();
        frame();
        showRunning(was);
        update();
    });
    connect(this, &SceneItem::sceneChanged, this, [this] { update(); });
}

SceneItem::~SceneItem() = default;

double SceneItem::continuousNow() const { return clock_->continuousNow(); }
Timestamp SceneItem::wallNow() const { return clock_->now(); }
Timestamp SceneItem::moment() const { return Timestamp::fromUnixSeconds(double(now_.toMSecsSinceEpoch()) / 1000); }

void SceneItem::showRunning(bool was) {
    if (running())
        frames_.start();
    else
        frames_.stop();
    if (was != running())
        emit runningChanged();
    update();
}

void SceneItem::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickPaintedItem::itemChange(change, data);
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
    const QRectF at = tip.isEmpty() ? QRectF() : rect;
    if (tip == shellTip_ && at == shellTipRect_)
        return;
    shellTip_ = tip;
    shellTipRect_ = at;
    emit shellTipChanged();
}

void SceneItem::hoverLeaveEvent(QHoverEvent* event) {
    setShellTip({}, {});
    QQuickPaintedItem::hoverLeaveEvent(event);
}

void SceneItem::setSeason(int season) {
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
