// The main of every test executable: Qt on the offscreen platform (no display needed),
// private user, settings and temporary folders so no test touches the real home, and a
// clipboard of its own.

#include "platform/AppFolders.h"
#include "platform/FixedFormats.h"
#include "platform/testing/FakeClipboard.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QDir().mkdir(home.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/run")).toUtf8());
    }
    if (qEnvironmentVariableIsEmpty("TALDRIX_USER_DIR"))
        qputenv("TALDRIX_USER_DIR", (home.path() + QStringLiteral("/user")).toUtf8());
    if (qEnvironmentVariableIsEmpty("TALDRIX_CONFIG_DIR"))
        qputenv("TALDRIX_CONFIG_DIR", (home.path() + QStringLiteral("/config")).toUtf8());

    QApplication app(argc, argv);
    FixProcessFormats();
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    FakeClipboard clipboard;
    return RUN_ALL_TESTS();
}
