#pragma once

// Runs a test in the local time zone `zone` (an IANA name such as
// "America/New_York"), which the model's calendar reads; the zone before is
// restored at the end.

#include <QByteArray>
#include <QtGlobal>
#include <ctime>
#include <optional>

namespace brx::test {

class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (qEnvironmentVariableIsSet("TZ"))
            saved_ = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (saved_)
            qputenv("TZ", *saved_);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::optional<QByteArray> saved_;
};

} // namespace brx::test
