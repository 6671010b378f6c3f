// Remote documents in the program against the loopback pyftpdlib server: opened from the
// FTP page's list, edited, saved byte for byte through the upload, closed during an upload;
// afterwards the password is in no file the program wrote, no caption and no recent entry.

#include "app/Glowny.h"
#include "app/tests/QuietStart.h"
#include "app/tests/TemporaryFolders.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeSecretStore.h"
#include "platform/testing/FileBytes.h"
#include "remote/FtpFileList.h"
#include "remote/mFTP.h"
#include "remote/ftp/FtpSession.h"
#include "remote/ftp/tests/FtpTestServer.h"
#include "storage/database/LumConfig.h"
#include "storage/database/MainConfig.h"
#include "workspace/TfMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

namespace {

TfOkno* DocumentNamed(TfGlowny& window, const QString& shown)
{
    for (TfOkno* okno : window.findChildren<TfOkno*>())
        if (okno->fShowName == shown && !okno->fClosing)
            return okno;
    return nullptr;
}

TEST(FtpDocumentsApp, OpenFromTheListEditSaveCloseAndNoPasswordLeft)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    QTemporaryDir dir;
    const AppFolders saved = Folders();
    UseTemporaryFolders(dir);
    {
        AppFolders f = Folders();
        f.tempFolder = dir.filePath(QStringLiteral("tmp/"));
        QDir().mkpath(f.tempFolder);
        SetFolders(f);
    }
    const QString marker = QStringLiteral("okno-dok-%1").arg(QCoreApplication::applicationPid());
    const QString served = server->root + (server->home == QLatin1String("/") ? QString() : server->home) + u'/' + marker;
    ASSERT_TRUE(QDir().mkpath(served));
    const QByteArray original = QByteArray("pierwsza\r\ndruga\0trzecia\r\n", 26) + QStringLiteral("zażółć\r\n").toUtf8();
    writeBytes(served + QStringLiteral("/plik.txt"), original);
    const QString folder = (server->home == QLatin1String("/") ? QString() : server->home) + u'/' + marker;
    const QString shown = QStringLiteral("ftp://%1@%2:%3%4/plik.txt").arg(server->user, server->host).arg(server->port).arg(folder);
    {
        FakeAppServices services;
        FakeSecretStore secrets;
        secrets.secrets[FtpAccount(server->user, server->host, server->port)] = server->password;
        TfGlowny window;
        struct ConfigRegistration {
            MainConfigSource previous;
            ~ConfigRegistration() { RegisterMainConfig(std::move(previous)); }
        } registration{RegisterMainConfig([&] { return window.Config(); })};
        // A slow run must not meet the start window on the start timer's third tick.
        QuietStart(window);
        window.SetExitMode(TfGlowny::ExitForInstaller);
        window.SetLockKeyReader([] { return std::nullopt; });
        window.resize(1100, 700);
        window.show();

        TfFTP* ftp = window.FTPRunSupport();
        ASSERT_TRUE(ftp);
        ftp->TimerPing->stop();
        // The loopback server's certificate comes from a CA made for the run; a new site
        // takes TLS where the server offers it.
        ftp->SessionFactory = [ca = server->caFile](FtpOptions options, QObject* parent) {
            options.caFile = ca;
            return new FtpSession(options, parent);
        };
        ftp->lAdres->setText(server->host);
        ftp->lPort->setText(QString::number(server->port));
        ftp->lUzytkownik->setText(server->user);
        ftp->lHaslo->setText(server->password);
        ftp->lKatalog->setText(folder);
        ftp->lPassive->setChecked(true);
        QTest::mouseClick(ftp->btnPolacz, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ftp->FTP[0].Lista && ftp->FTP[0].Lista->Model()->Count() == 1 && !ftp->FTP[0].Busy; }, 30000))
            << (services.messages.empty() ? std::string() : services.messages.back().body.toStdString());

        // Enter on the file opens it; the document appears once downloaded.
        TFtpFileList* list = ftp->FTP[0].Lista;
        list->Selection()->select(list->Model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->View()->setFocus();
        QTest::keyClick(list->View(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return DocumentNamed(window, shown); }, 30000))
            << (services.messages.empty() ? std::string() : services.messages.back().body.toStdString());
        TfOkno* okno = DocumentNamed(window, shown);
        EXPECT_TRUE(okno->fFileName.startsWith(Folders().tempFolder));
        EXPECT_FALSE(okno->Modified());

        // Saved: the server has the text byte for byte, and only then is the document unmodified.
        // A text with NUL opens protected against stray keys; the user lifts that.
        okno->Edytor->SetReadOnly(false);
        okno->Edytor->Core()->InsertText(QStringLiteral("nowy "));
        EXPECT_FALSE(okno->SaveFile());
        EXPECT_TRUE(okno->Modified());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !okno->Uploading(); }, 30000));
        EXPECT_FALSE(okno->Modified());
        EXPECT_EQ(bytesOf(served + QStringLiteral("/plik.txt")), QByteArray("nowy ") + original);

        // Closed during an upload: the close waits for the answer, then goes on.
        okno->Edytor->Core()->InsertText(QStringLiteral("2 "));
        EXPECT_FALSE(okno->SaveFile());
        const QPointer<TfOkno> closing(okno);
        okno->close();
        EXPECT_TRUE(closing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, 30000));
        EXPECT_EQ(bytesOf(served + QStringLiteral("/plik.txt")), QByteArray("nowy 2 ") + original);
        EXPECT_TRUE(services.messages.empty()) << services.messages.front().body.toStdString();

        // A new document on the server: an empty file where none was, the list refreshed, the
        // document opened from there. Where the server has the file, nothing is made over it.
        QStringList boxes;
        const TfGlowny::DialogRunner previousRunner = TfGlowny::SetDialogRunner([&](QDialog& dialog) {
            if (auto* box = qobject_cast<TfMessageBox*>(&dialog))
                boxes << box->PlainText();
            else if (auto* plain = qobject_cast<QMessageBox*>(&dialog))
                boxes << plain->text();
            return int(mrOk);
        });
        const QString made = shown.left(shown.lastIndexOf(u'/') + 1) + QStringLiteral("nowy.txt");
        EXPECT_EQ(window.UtworzDokument(made), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return DocumentNamed(window, made); }, 30000)) << boxes.join(u'\n').toStdString();
        EXPECT_EQ(bytesOf(served + QStringLiteral("/nowy.txt")), QByteArray());
        EXPECT_TRUE(QTest::qWaitFor([&] { return ftp->FTP[0].Lista->Model()->Count() == 2; }, 30000));
        EXPECT_EQ(window.UtworzDokument(shown), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 30000));
        EXPECT_TRUE(boxes[0].contains(shown + QStringLiteral("\". Komunikat: Plik o tej nazwie już istnieje.")))
            << boxes[0].toStdString();
        EXPECT_EQ(bytesOf(served + QStringLiteral("/plik.txt")), QByteArray("nowy 2 ") + original);

        // Whether a file is there is the server's answer.
        for (const auto& [name, expected] : {std::pair{shown, true}, std::pair{made + QStringLiteral("x"), false}}) {
            std::optional<bool> exists;
            window.URLFileExists(name, [&](bool e) { exists = e; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return exists.has_value(); }, 30000));
            EXPECT_EQ(*exists, expected) << name.toStdString();
        }

        // Names the open action hands on: the document appears once downloaded; a file the
        // server lacks opens nothing and leaves no copy.
        boxes.clear();
        EXPECT_EQ(window.OtworzPlik(shown, -1, 0), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return DocumentNamed(window, shown); }, 30000)) << boxes.join(u'\n').toStdString();
        const QString missing = made + QStringLiteral("x");
        EXPECT_EQ(window.OtworzPlik(missing, -1, 0), nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return boxes.join(u'\n').contains(QStringLiteral("Nie udało się pobrać pliku z serwera FTP.")); }, 30000))
            << boxes.join(u'\n').toStdString();
        EXPECT_FALSE(DocumentNamed(window, missing));
        EXPECT_TRUE(QDir(Folders().tempFolder).entryList({QStringLiteral("*~nowy.txtx")}, QDir::Files).isEmpty());
        TfGlowny::SetDialogRunner(previousRunner);

        EXPECT_FALSE(window.windowTitle().contains(server->password));
        ftp->RozlaczPolaczenie(0);
    }
    // Every file the program wrote: settings, recent files, side folders, copies.
    const QByteArray password = server->password.toUtf8();
    for (QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        EXPECT_FALSE(bytesOf(path).contains(password)) << path.toStdString();
    }
    QDir(served).removeRecursively();
    SetFolders(saved);
}

}  // namespace
