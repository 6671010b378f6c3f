#pragma once
// The FTP window with its sessions made by the test: each gets the test's clock (moved by
// the test, never waited for), and the options of every session made are kept. Messages go
// to a recording fake of the main window's services, the status line and the documents
// opened to a recording host the window is made with.

#include "platform/testing/FakeAppServices.h"
#include "workspace/testing/FakeWorkspaceHost.h"
#include "remote/FtpFileList.h"
#include "remote/mFTP.h"
#include "remote/mHaslo.h"
#include "remote/ftp/FtpSession.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct FtpWindowRig {
    // Applied to the options of every session made: the server tests add the CA their
    // loopback servers' certificates come from.
    static inline std::function<void(FtpOptions&)> AdjustOptions;

    FakeAppServices app;
    FakeWorkspaceHost host;
    std::shared_ptr<std::atomic<qint64>> now = std::make_shared<std::atomic<qint64>>(1000000);
    QList<FtpOptions> made;
    std::unique_ptr<TfFTP> window = std::make_unique<TfFTP>(host);

    FtpWindowRig()
    {
        // The keep-alive is driven by the tests, tick by tick.
        window->TimerPing->stop();
        window->SessionFactory = [this](FtpOptions options, QObject* parent) {
            if (AdjustOptions)
                AdjustOptions(options);
            made << options;
            auto clock = now;
            return new FtpSession(options, parent, [clock] { return clock->load(); });
        };
        window->resize(640, 480);
    }

    void Settings(int port, const QString& user = QStringLiteral("tester"), const QString& password = QStringLiteral("secret"),
                  const QString& folder = {})
    {
        window->lAdres->setText(QStringLiteral("127.0.0.1"));
        window->lPort->setText(QString::number(port));
        window->lUzytkownik->setText(user);
        window->lHaslo->setText(password);
        window->lKatalog->setText(folder);
        window->lPassive->setChecked(true);
    }

    // NowePolaczenie and its answer.
    std::optional<int> Connect(bool ShowKom = true)
    {
        auto result = std::make_shared<std::optional<int>>();
        window->NowePolaczenie(ShowKom, -1, [result](int K) { *result = K; });
        (void)QTest::qWaitFor([&] { return result->has_value() || Prompt(); }, 20000);
        return *result;
    }

    // The login prompt while it is shown.
    TfHaslo* Prompt() const
    {
        for (TfHaslo* prompt : window->findChildren<TfHaslo*>())
            if (prompt->isVisible())
                return prompt;
        return nullptr;
    }

    // Moves the sessions' clock on by a minute at a time until `done`.
    template <class Done>
    bool StallUntil(Done done)
    {
        for (int i = 0; i < 100 && !done(); ++i) {
            *now += 61000;
            (void)QTest::qWaitFor(done, 200);
        }
        return done();
    }

    QStringList Names(int K) const
    {
        QStringList names;
        const FtpListModel* model = window->FTP[size_t(K)].Lista->Model();
        for (int row = 0; row < model->Count(); ++row)
            names << model->Item(row).info.name;
        return names;
    }

    QStringList Errors() const
    {
        QStringList texts;
        for (const auto& m : app.messages)
            texts << m.body;
        return texts;
    }
};
