#pragma once

// The names of the QML files an engine is asked for, from any of its
// threads, for tests that check a view's file is read only once it is
// needed:
//   test::FilesAskedFor files;
//   engine.addUrlInterceptor(&files);
//   EXPECT_FALSE(files.asked(QStringLiteral("NoticePart.qml")));

#include <QMutex>
#include <QMutexLocker>
#include <QQmlAbstractUrlInterceptor>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace brx::test {

struct FilesAskedFor : QQmlAbstractUrlInterceptor {
    QUrl intercept(const QUrl& url, DataType type) override {
        if (type == QmlFile) {
            const QMutexLocker hold(&lock_);
            names_ << url.fileName();
        }
        return url;
    }
    bool asked(const QString& name) const {
        const QMutexLocker hold(&lock_);
        return names_.contains(name);
    }
    QStringList names() const {
        const QMutexLocker hold(&lock_);
        return names_;
    }

  private:
    mutable QMutex lock_;
    QStringList names_;
};

} // namespace brx::test
