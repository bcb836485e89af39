#include "platform/PluginsAhead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx {
namespace {

void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The plugins of the modules and of those they import, each module from the
// first local import folder that has its "qmldir", in the order met; the
// program's resources, a module found nowhere, a plugin whose file is
// missing and a cycle of imports are passed over.
TEST(PluginsAhead, FindsTheModulesPluginsAsTheEngineWould) {
    QTemporaryDir a, b;
    ASSERT_TRUE(a.isValid() && b.isValid());
    write(a.filePath("M/qmldir"), "module M\n"
                                  "optional plugin mplugin\n"
                                  "classname MPlugin\n"
                                  "# import Commented\n"
                                  "import N auto\n"
                                  "import M.Sub\n"
                                  "plugin absentplugin\n");
    write(a.filePath("M/libmplugin.so"), "");
    write(a.filePath("N/qmldir"), "module N\nplugin nplugin sub\nimport M auto\n");
    write(a.filePath("N/sub/libnplugin.so"), "");
    write(b.filePath("N/qmldir"), "module N\nplugin othernplugin\n");
    write(b.filePath("N/libothernplugin.so"), "");
    write(b.filePath("M/Sub/qmldir"), "module M.Sub\nplugin  subplugin \n");
    write(b.filePath("M/Sub/subplugin.so"), "");
    write(b.filePath("Own/qmldir"), "module Own\nplugin ownplugin\n");
    write(b.filePath("Own/libownplugin.so"), "");

    const QStringList paths{QStringLiteral(":/qt/qml"), QStringLiteral("qrc:/qt/qml"), a.path(), b.path()};
    EXPECT_EQ(qmlPluginFiles(paths, {QStringLiteral("M"), QStringLiteral("Missing")}),
              (QStringList{a.filePath("M/libmplugin.so"), a.filePath("N/sub/libnplugin.so"),
                           b.filePath("M/Sub/subplugin.so")}));
    EXPECT_TRUE(qmlPluginFiles({QStringLiteral("qrc:") + b.path()}, {QStringLiteral("Own")}).isEmpty());
}

// A plugin loaded ahead stays loaded for Qt's own later load of the same
// file; a file that is no plugin is left alone.
TEST(PluginsAhead, APluginLoadedAheadIsFoundLoadedLater) {
    const QStringList files =
        qmlPluginFiles({QLibraryInfo::path(QLibraryInfo::QmlImportsPath)}, {QStringLiteral("QtQml.WorkerScript")});
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(QPluginLoader(files.front()).isLoaded());

    QTemporaryDir dir;
    write(dir.filePath("libnotaplugin.so"), "not a library");
    EXPECT_EQ(loadPluginsAhead({dir.filePath("libnotaplugin.so"), files.front()}), 1);
    EXPECT_TRUE(QPluginLoader(files.front()).isLoaded());
    EXPECT_FALSE(QPluginLoader(dir.filePath("libnotaplugin.so")).isLoaded());
}

} // namespace
} // namespace brx
