#include "ui/Appearance.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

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

void Appearance::setSource(std::unique_ptr<AppearanceSource> source) {
    if (source_)
        disconnect(source_.get(), nullptr, this, nullptr);
    source_ = std::move(source);
    connect(source_.get(), &AppearanceSource::changed, this, &Appearance::follow);
    follow();
}

void Appearance::follow() {
    const AppearanceSettings next = source_->settings();
    if (next == settings_)
        return;
    settings_ = next;
    emit changed();
}

} // namespace brx
