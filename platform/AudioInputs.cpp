#include "platform/AudioInputs.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>

namespace brx {

namespace {

QMediaDevices& devices() {
    static QMediaDevices* one = new QMediaDevices();
    return *one;
}

} // namespace

bool hasAudioInput() { return !QMediaDevices::defaultAudioInput().isNull(); }

std::function<void()> watchAudioInputs(QObject* context, std::function<void()> changed) {
    const QMetaObject::Connection c =
        QObject::connect(&devices(), &QMediaDevices::audioInputsChanged, context, std::move(changed));
    return [c] { QObject::disconnect(c); };
}

} // namespace brx
