#include "capture/AskAnywherePanel.h"

#include "ui/LocalOnlyNetwork.h"
#include "capture/WhereYouAre.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>
#include <memory>

namespace brx::capture {

AskAnywherePanel::AskAnywherePanel(AskAnywhere& ask, QQmlEngine* engine) : QQuickView(engine, nullptr) {
    if (!engine) {
        this->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        shell::restrictToLocalFiles(*this->engine());
    }
    setObjectName(QStringLiteral("askAnywhere"));
    setTitle(AskAnywhere::title());
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeRootObjectToView);
    resize(kWidth, kHeight);
    setInitialProperties({{QStringLiteral("ask"), QVariant::fromValue(static_cast<QObject*>(&ask))}});
    setSource(QUrl(QStringLiteral("qrc:/qt/qml/Brenvix/capture/qml/AskAnywherePanel.qml")));
    linger_.setSingleShot(true);
    linger_.setInterval(kLingerMs);
    connect(&linger_, &QTimer::timeout, this, [this] { hide(); });
}

namespace {

// The shared ask's panel, whose window is made the first time it shows.
class PanelOnFirstShow final : public AskPanel {
  public:
    void show(const QString& title) override {
        if (!window_)
            window_ = std::make_unique<AskAnywherePanel>(AskAnywhere::shared());
        window_->show(title);
    }
    void hide() override {
        if (window_)
            window_->hide();
    }
    void setVoiceHold(bool held) override {
        if (window_)
            window_->setVoiceHold(held);
    }

  private:
    std::unique_ptr<AskAnywherePanel> window_;
};

} // namespace

void AskAnywherePanel::install() {
    static PanelOnFirstShow panel;
    AskAnywhere::shared().panel = &panel;
}

QPoint AskAnywherePanel::placeOn(const QRect& available) {
    return {available.x() + available.width() / 2 - kWidth / 2, available.y() + 8};
}

namespace {

// The where-you-are panel knows that the ask holds the top of the screen.
void markAsk(bool on) {
    windows::WhereYouArePanel::Marks marks = windows::WhereYouArePanel::shared().marks();
    marks.ask = on;
    windows::WhereYouArePanel::shared().setMarks(marks);
}

} // namespace

void AskAnywherePanel::show(const QString& title) {
    markAsk(true);
    setTitle(title);
    linger_.stop();
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setPosition(placeOn(screen->availableGeometry()));
    QQuickView::show();
}

void AskAnywherePanel::hide() {
    markAsk(false);
    linger_.stop();
    QQuickView::hide();
}

void AskAnywherePanel::setVoiceHold(bool held) {
    if (held)
        linger_.stop();
    else if (isVisible())
        linger_.start();
}

} // namespace brx::capture
