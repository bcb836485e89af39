#pragma once

// A temporary home whose program folder holds sealed files: a fresh local key
// in a fake secret store, and the folder made, so a test can write and read
// one of the program's sealed files at `path_`.

#include "foundation/LocalCipher.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace brx::test {

class SealedFolderHome : public TempHome {
  protected:
    // `location` names the file under test in a folder.
    void setUpSealedFolder(QString (*location)(const QString& folder)) {
        TempHome::SetUp();
        LocalCipher::resetKeyCacheForTesting();
        secrets_.install();
        folder_ = dataHome() + QStringLiteral("/Brenvix");
        QDir().mkpath(folder_);
        path_ = location(folder_);
    }
    void TearDown() override {
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }
    QStringList files() const { return QDir(folder_).entryList(QDir::Files, QDir::Name); }

    FakeSecretStore secrets_;
    QString folder_;
    QString path_;
};

} // namespace brx::test
