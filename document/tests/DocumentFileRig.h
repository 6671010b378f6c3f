#pragma once
// What the tests of opening and saving documents share: a private user folder and temporary
// folder, a configuration database, the shipped lexers, and document windows that detect
// codings as the main window's do.

#include "document/Okno.h"
#include "document/encoding/CharacterSets.h"
#include "document/encoding/EncodingDetection.h"
#include "document/testing/FakeDocumentHost.h"
#include "document/testing/TestTextView.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "storage/database/LumConfig.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class DocumentFileRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = Folders();
        AppFolders folders;
        folders.dataFolder = dir.filePath(QStringLiteral("user/"));
        folders.tempFolder = dir.filePath(QStringLiteral("tmp/"));
        QDir().mkpath(folders.tempFolder);
        SetFolders(folders);
        config = std::make_unique<TLumConfig>(dir.filePath(QStringLiteral("config.db")), false);
        app.config = config.get();
        host->syntaxManager = &ShippedLexers();
    }

    void TearDown() override
    {
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetFolders(saved);
    }

    // A document window on a tab, reading files as the main window's detection does.
    TfOkno* newWindow()
    {
        auto* okno = new TfOkno(*host, &host->Window, true, TfOkno::TypDokument);
        InstallDetectEncoding(*okno->TextSource->Lines(),
                              [this](TSyntMemoStrings* sender, TStream& stream, TTextCoding& coding) {
                                  DetectEncoding(charsets, host->LockCodePage, sender, stream, coding);
                              });
        return okno;
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    static QString md5(const QByteArray& bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
    QString backups() const { return Folders().dataFolder + QStringLiteral("backups/"); }
    // The side folder of a document shown under this name.
    QString sideFolder(const QString& shownName) const { return backups() + md5(shownName.toUtf8()) + u'/'; }

    QTemporaryDir dir;
    AppFolders saved;
    FakeAppServices app;
    std::unique_ptr<TLumConfig> config;
    TCharsetList charsets;
    std::unique_ptr<FakeDocumentHost> host = std::make_unique<FakeDocumentHost>();
};
