#pragma once

// Draws with the appearance `settings` (reduce motion, say) while the object
// lives, as a desktop that asks for them would; the settings before come
// back at the end, however the test ends, so that none leaks into the tests
// after it.

#include "platform/DesktopAppearance.h"
#include "ui/Appearance.h"

#include <memory>

namespace brx::test {

class ScopedAppearance {
  public:
    explicit ScopedAppearance(AppearanceSettings settings) : saved_(Appearance::shared().source().settings()) {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(settings));
    }
    ~ScopedAppearance() { Appearance::shared().setSource(std::make_unique<FixedAppearance>(saved_)); }
    ScopedAppearance(const ScopedAppearance&) = delete;
    ScopedAppearance& operator=(const ScopedAppearance&) = delete;

  private:
    AppearanceSettings saved_;
};

} // namespace brx::test
