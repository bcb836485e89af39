#pragma once

// Points HOME and the XDG folders (data, config, cache, state, runtime) into
// the folder `root` and makes them, for the life of the object; the values
// before are restored at the end.

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>

namespace brx::test {

class ScopedHome {
  public:
    explicit ScopedHome(const QString& root);
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

  private:
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

} // namespace brx::test
