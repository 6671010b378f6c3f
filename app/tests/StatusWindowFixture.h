#pragma once
// A main window in temporary folders whose active document a test chooses, for the tests of
// the status bar and the command states. Nothing it does is written back.

#include "app/Glowny.h"
#include "document/testing/FakeDocumentView.h"
#include "app/tests/TemporaryFolders.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class StatusWindow : public TfGlowny {
public:
    StatusWindow() { SetExitMode(ExitForInstaller); }
    QObject* ActiveOkno() const override { return active; }
    int DocumentPageCount() const override { return pages; }
    bool ProjectOpen() const override { return project; }

    QString Panel(int i) const { return StatusPanels[i]->text(); }

    QObject* active = nullptr;
    int pages = 0;
    bool project = false;
};

struct StatusWindowFixture : ::testing::Test {
    QTemporaryDir dir;
    AppFolders saved = Folders();
    FakeAppServices services;
    std::unique_ptr<StatusWindow> window;
    FakeDocumentView doc;

    void SetUp() override
    {
        UseTemporaryFolders(dir);
        window = std::make_unique<StatusWindow>();
        // The lock keys of the machine running the tests never colour a result.
        window->SetLockKeyReader([] { return std::nullopt; });
    }
    void TearDown() override
    {
        window.reset();
        SetFolders(saved);
    }
};
