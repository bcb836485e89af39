/*
 * Finds the logo for an item's source, paints that SVG into a QML item, and works out the look of
 * a message card. A logo item's setters emit changed() only when a value differs, and that signal
 * alone asks for the repaint. paint() then builds a key and hands paintLogo() to the
 * shared-picture helper as the way to draw it. The card look keeps no computed style: each getter
 * builds it afresh from the glass flag and the current appearance, so emitting changed() is enough
 * to refresh it.
 */
#include "ui/SourceLogos.h"

#include "model/Loop.h"
#include "ui/Appearance.h"
#include "ui/PaperColors.h"
#include "ui/SharedPictures.h"
#include "ui/Theme.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

namespace brx {

std::optional<LogoAsset> logoAsset(LoopSource source) {
    switch (source) {
    case LoopSource::gmail: return LogoAsset{QStringLiteral("LogoGmail"), false};
    case LoopSource::slack: return LogoAsset{QStringLiteral("LogoSlack"), false};
    case LoopSource::github: return LogoAsset{QStringLiteral("LogoGitHub"), true};
    case LoopSource::claudeCode: return LogoAsset{QStringLiteral("LogoClaudeCode"), false};
    case LoopSource::codex: return LogoAsset{QStringLiteral("LogoCodex"), true};
    case LoopSource::granola: return LogoAsset{QStringLiteral("LogoGranola"), true};
    case LoopSource::linear: return LogoAsset{QStringLiteral("LogoLinear"), true};
    case LoopSource::calendar: return LogoAsset{QStringLiteral("LogoCalendar"), false};
    case LoopSource::added:
    case LoopSource::cursor: return std::nullopt;
    }
    // The switch has no default label, so a compiler can warn about an enumerator without a case;
    // such a value ends here and gets no logo.
    return std::nullopt;
}

std::optional<LogoAsset> logoAsset(const Loop& loop) {
    // Tested before the source: an item with a connector gets no logo even if its source, gmail
    // say, has one.
    if (loop.connector)
        return std::nullopt;
    return logoAsset(loop.source);
}

QString logoResource(const QString& asset) {
    return QStringLiteral(":/qt/qml/Brenvix/ui/qml/logos/") + asset + QStringLiteral(".svg");
}

CardStyle messageCardStyle(bool glassSea, const Paper::Look& look) {
    CardStyle s;
    s.radii = {14, 14, 14, 14};
    s.fill = Paper::surfaceColor(Paper::Surface::message, look);
    // Outside the glass look the border and shadow keep the defaults of CardStyle.
    if (glassSea) {
        s.border = Paper::resolve(Paper::Role::rule, look);
        s.borderWidth = 1;
        s.shadow = {0, 0, 0, look.dark ? 0.30 : 0.07};
        s.shadowRadius = 6;
        s.shadowY = 2;
    }
    return s;
}

SourceLogoImage::SourceLogoImage(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &SourceLogoImage::changed, this, [this] { update(); });
}

void SourceLogoImage::setAsset(const QString& asset) {
    if (asset == asset_)
        return;
    asset_ = asset;
    emit changed();
}

void SourceLogoImage::setInk(bool ink) {
    if (ink == ink_)
        return;
    ink_ = ink;
    emit changed();
}

void SourceLogoImage::setColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    emit changed();
}

void SourceLogoImage::paint(QPainter* painter) {
    if (asset_.isEmpty() || width() <= 0 || height() <= 0)
        return;
    PictureKey key("logo");
    // The key must hold everything paintLogo() reads, or an item could be given a picture made for
    // another colour or size. The colour counts only for a template; other logos add an invalid
    // colour, so they share one picture whatever their `color` is.
    key.add(asset_).add(double(ink_)).add(ink_ ? color_ : QColor()).add(width()).add(height());
    key.add(window() ? window()->effectiveDevicePixelRatio() : 1);
    paintSharedPicture(painter, key, [this](QPainter* on) { paintLogo(on); });
}

void SourceLogoImage::paintLogo(QPainter* painter) const {
    QSvgRenderer svg(logoResource(asset_));
    if (!svg.isValid())
        return;
    // Fitted into the item, keeping the picture's shape, centred.
    QSizeF size = svg.defaultSize();
    // A picture without a size of its own has no shape to keep, so it is treated as a square.
    if (size.isEmpty())
        size = QSizeF(1, 1);
    // A 48 by 24 picture in a 20 by 20 item becomes 20 by 10, and the target starts at (0, 5).
    size.scale(width(), height(), Qt::KeepAspectRatio);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    if (!ink_) {
        svg.render(painter, target);
        return;
    }
    // A template: its shape in the ink colour.
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1;
    // Sized in device pixels to stay sharp: a 20 by 10 target at ratio 1.5 gives 30 by 15. At
    // least 1 by 1, as a null image cannot be painted on.
    QImage image((target.size() * scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter tint(&image);
    tint.setRenderHint(QPainter::Antialiasing);
    svg.render(&tint, QRectF(QPointF(0, 0), target.size()));
    // SourceIn keeps the fill only where the logo has already left alpha, smoothed edges included.
    // It needs an image of its own, since it would also recolour anything painted there before.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(QRectF(QPointF(0, 0), target.size()), color_);
    tint.end();
    painter->drawImage(target.topLeft(), image);
}

MessageCardLook::MessageCardLook(QObject* parent) : QObject(parent) {
    connect(&Appearance::shared(), &Appearance::changed, this, &MessageCardLook::changed);
}

void MessageCardLook::setGlassSea(bool on) {
    if (on == glassSea_)
        return;
    glassSea_ = on;
    emit changed();
}

CardStyle MessageCardLook::style() const { return messageCardStyle(glassSea_, appearanceLook()); }

QVariantList MessageCardLook::radii() const { return radiiList(style().radii); }
QColor MessageCardLook::fill() const { return toQColor(style().fill); }
QColor MessageCardLook::border() const { return toQColor(style().border); }
QColor MessageCardLook::shadow() const { return toQColor(style().shadow); }

} // namespace brx
