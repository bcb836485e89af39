/*
 * Redirects the home folders only once the temporary folder proves valid, and ends that before the
 * folder itself goes with the fixture.
 */
#include "tests/support/TempHome.h"

namespace brx::test {

void TempHome::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    home_.emplace(dir_.path());
}

void TempHome::TearDown() { home_.reset(); }

} // namespace brx::test
