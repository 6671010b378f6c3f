#pragma once
// A main window on temporary folders that hosts document windows, for the tests of the
// documents it holds and of the menus acting on them.

#include "app/Glowny.h"
#include "app/tests/TemporaryFolders.h"
#include "document/Okno.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

struct MainWindowRig : ::testing::Test {
    QTemporaryDir dir;
    AppFolders saved = Folders();
    FakeAppServices services;
    std::unique_ptr<TfGlowny> window;

    void SetUp() override
    {
        UseTemporaryFolders(dir);
        window = std::make_unique<TfGlowny>();
        window->SetExitMode(TfGlowny::ExitForInstaller);
        window->SetLockKeyReader([] { return std::nullopt; });
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetFolders(saved);
    }

    TfOkno* open() { return new TfOkno(window->Documents(), window.get(), true, TfOkno::TypDokument); }

    // Types the line into the console's prompt and presses Enter.
    void ConsoleEnter(const QString& line)
    {
        window->eKonsolaKomenda->setText(line);
        QTest::keyClick(window->eKonsolaKomenda, Qt::Key_Return);
    }
    // Lets the console's command run to its end (a worker or a program) and the view take its lines.
    void ConsoleSettle()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->KonsolaZajeta(); }, 30000));
        QApplication::processEvents();
    }
};
