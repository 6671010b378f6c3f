#pragma once
// The database window on a settings file and a SQLite database of the test's own, with a
// recording password store, scripted name prompts, a recording results page and a
// recording main window.

#include "document/testing/FakeDocumentHost.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeSecretStore.h"
#include "platform/testing/ScriptedPrompt.h"
#include "remote/database/DatabaseRowsModel.h"
#include "remote/mBazaDanych.h"
#include "remote/testing/FakeResultsHost.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/MainConfig.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

struct DatabaseWindowRig {
    QTemporaryDir dir;
    std::unique_ptr<TLumConfig> config;
    MainConfigSource previous;
    FakeAppServices app;
    FakeSecretStore secrets;
    ScriptedPrompt prompt;
    FakeDocumentHost documents;
    FakeResultsHost results;
    std::unique_ptr<TfBazaDanych> window;

    // `seed` writes settings rows before the window first reads them; a `storeFailure`
    // makes every call of the password store fail with it.
    explicit DatabaseWindowRig(const std::function<void(TLumDatabase&)>& seed = {}, const QString& storeFailure = {})
    {
        secrets.failure = storeFailure;
        config = std::make_unique<TLumConfig>(dir.filePath(QStringLiteral("config.db")), false);
        app.config = config.get();
        if (seed)
            seed(*config->LumDB());
        previous = RegisterMainConfig([this] { return config.get(); });
        window = std::make_unique<TfBazaDanych>(documents, results);
        window->resize(800, 400);
        Settle();
    }
    ~DatabaseWindowRig()
    {
        window.reset();
        RegisterMainConfig(previous);
    }

    TfBazaDanych& w() const { return *window; }

    // Runs S as "Wykonaj" does and waits (events keep flowing) until its worker has
    // answered; whether it did within the bound.
    bool Run(const QString& S, int Ms = 30000)
    {
        w().Wykonaj(S);
        return WaitIdle(Ms);
    }
    bool WaitIdle(int Ms = 30000)
    {
        return QTest::qWaitFor([this] { return !w().Running() && !w().Runner()->WorkersAlive(); }, Ms);
    }
    TLumDatabase& settings() const { return *config->LumDB(); }

    // The password store answers through the event loop.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // A SQLite file with the tables `statements` make.
    QString MakeDatabase(const QStringList& statements, const QString& name = QStringLiteral("data.db"))
    {
        const QString path = dir.filePath(name);
        auto db = TLumDatabase::CreateSQLite(path, QString());
        for (const QString& s : statements)
            db->ExecSQLInline(s);
        return path;
    }

    void ConnectSqlite(const QString& path)
    {
        w().lProtokol->setCurrentText(QStringLiteral("SQLite"));
        w().lBaza->setText(path);
        w().btnPolaczClick();
    }

    bool DataTabShown() const { return w().PC->isTabVisible(w().PC->indexOf(w().pgDane)); }

    QString LastStatus() const { return documents.statusMessages.isEmpty() ? QString() : documents.statusMessages.last(); }

    QStringList Errors() const
    {
        QStringList out;
        for (const auto& m : app.messages)
            if (m.kind == QLatin1String("error"))
                out << m.body;
        return out;
    }
};
