/*
 * Keeps one set of drawing settings for the views and emits changed when what they read differs. A
 * source supplies the settings; follow lays the chosen colour scheme over them, compares and
 * announces, and both setSource and the source's own signal end there. Whether drawing is in
 * software travels a separate way: the first frame of a window is examined where it is rendered,
 * and the answer is queued back to the Appearance.
 */
#include "ui/Appearance.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <atomic>
#include <memory>

namespace brx {

namespace {
QPointer<Appearance> sharedAppearance;
} // namespace

Appearance::Appearance(QObject* parent) : QObject(parent) {}

Appearance& Appearance::shared() {
    if (!sharedAppearance) {
        sharedAppearance = new Appearance(QCoreApplication::instance());
        sharedAppearance->setSource(std::make_unique<DesktopAppearance>());
    }
    return *sharedAppearance;
}

Appearance* Appearance::create(QQmlEngine*, QJSEngine*) {
    Appearance* a = &shared();
    // The run's object, shared by every engine: no engine deletes it.
    QJSEngine::setObjectOwnership(a, QJSEngine::CppOwnership);
    return a;
}

// The source must not be null, since follow reads its settings at once. That read is needed
// because the signal reports later changes, not the state a new source starts in.
void Appearance::setSource(std::unique_ptr<AppearanceSource> source) {
    if (source_)
        disconnect(source_.get(), nullptr, this, nullptr);
    source_ = std::move(source);
    connect(source_.get(), &AppearanceSource::changed, this, &Appearance::follow);
    follow();
}

void Appearance::setDrawnInSoftware(bool software) {
    if (software == drawnInSoftware_)
        return;
    drawnInSoftware_ = software;
    emit changed();
}

void Appearance::followDrawingOf(QQuickWindow* window) {
    if (!window)
        return;
    // Asked once, just before the window's first frame, on the thread that
    // draws it, where its OpenGL context is current.
    auto asked = std::make_shared<std::atomic_bool>(false);
    const QPointer<Appearance> self(this);
    // The window is the context object, so the connection ends with it and the captured pointer
    // cannot outlive it; the direct connection keeps the check on the rendering thread.
    connect(
        window, &QQuickWindow::beforeRendering, window,
        [window, asked, self] {
            if (asked->exchange(true))
                return;
            bool software = false;
            const QSGRendererInterface* drawing = window->rendererInterface();
            if (drawing && drawing->graphicsApi() == QSGRendererInterface::Software) {
                software = true;
            } else if (QOpenGLContext* gl = QOpenGLContext::currentContext()) {
                const auto* name = reinterpret_cast<const char*>(gl->functions()->glGetString(GL_RENDERER));
                software = name && isSoftwareRasterizer(QByteArrayView(name));
            }
            if (software && self)
                QMetaObject::invokeMethod(
                    self.data(), [self] {
                        if (self)
                            self->setDrawnInSoftware(true);
                    },
                    Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

bool isSoftwareRasterizer(QByteArrayView renderer) {
    const QByteArray name = renderer.toByteArray().toLower();
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
        if (name.contains(word))
            return true;
    return false;
}

void Appearance::setSchemeDark(std::optional<bool> dark) {
    if (dark == schemeDark_)
        return;
    schemeDark_ = dark;
    if (source_)
        follow();
}

void Appearance::follow() {
    AppearanceSettings next = source_->settings();
    // The override goes in before the comparison: with dark forced, a desktop that turns from
    // light to dark leaves next equal to settings_ and nothing is emitted.
    if (schemeDark_)
        next.dark = *schemeDark_;
    if (next == settings_)
        return;
    settings_ = next;
    emit changed();
}

} // namespace brx
