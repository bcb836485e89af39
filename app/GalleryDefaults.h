#pragma once

// User defaults of a gallery picture's own, in a folder that goes with it.

#include "platform/UserDefaults.h"

#include <QObject>
#include <QTemporaryDir>

class GalleryDefaults final : public QObject {
  public:
    using QObject::QObject;
    QTemporaryDir dir;
    brx::UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
};
