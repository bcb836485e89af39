#pragma once

// Makes `locale` (US English unless told) Qt's default locale while the
// object lives; the locale before is restored at the end.

#include <QLocale>

namespace brx::test {

class ScopedLocale {
  public:
    explicit ScopedLocale(const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates)) {
        QLocale::setDefault(locale);
    }
    ~ScopedLocale() { QLocale::setDefault(saved_); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

  private:
    QLocale saved_;
};

} // namespace brx::test
