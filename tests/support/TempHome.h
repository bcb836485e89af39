#pragma once

#include "tests/support/ScopedHome.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace brx::test {

// Points HOME and the XDG folders at a fresh temporary folder for the life of
// the fixture, so that no test touches the real user's files.
class TempHome : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString home() const { return dir_.path(); }
    QString dataHome() const { return dir_.path() + QStringLiteral("/.local/share"); }
    QString configHome() const { return dir_.path() + QStringLiteral("/.config"); }

private:
    QTemporaryDir dir_;
    std::optional<ScopedHome> home_;
};

} // namespace brx::test
