#pragma once

// One GSettings schema, read and watched, for the desktop's own settings.
// A schema or key that is not installed reads as nothing: GSettings itself
// would end the program on a missing schema, so it is looked up first.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace brx {

class GSettingsWatch {
  public:
    // `changed` runs (on the main thread, from the event loop) after any key
    // of the schema changes.
    GSettingsWatch(const char* schema, std::function<void()> changed);
    // A relocatable schema at `path` (ending in "/"); a schema of its own
    // fixed place, or none given, reads as nothing.
    GSettingsWatch(const char* schema, const char* path, std::function<void()> changed);
    ~GSettingsWatch();
    GSettingsWatch(const GSettingsWatch&) = delete;
    GSettingsWatch& operator=(const GSettingsWatch&) = delete;

    // A Boolean key; nothing when the schema or the key is missing or of
    // another type.
    std::optional<bool> boolean(const char* key) const;
    // A text or enumeration key (an enumeration reads as its nick).
    std::optional<QString> text(const char* key) const;
    // A floating-point key.
    std::optional<double> number(const char* key) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace brx
