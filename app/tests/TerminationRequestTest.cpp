#include "app/Glowny.h"
#include "app/TerminationRequest.h"
#include "app/tests/QuietStart.h"
#include "app/tests/TemporaryFolders.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"

#include <QCloseEvent>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A box that only its own button ends, as a message waiting for its answer does.
class RefusingBox : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The start window is up and a message about a file handed over meanwhile runs inside it
// when the request comes: both loops end and the window closes, so the program can quit.
TEST(TerminationRequest, CancelsTheDialogsRunningInsideEachOtherAndClosesTheWindow)
{
    QTemporaryDir dir;
    const AppFolders saved = Folders();
    FakeAppServices services;
    UseTemporaryFolders(dir, {"update", "skins", "backups"});
    {
        TfGlowny window;
        QuietStart(window);
        window.show();
        QDialog startWindow(&window);
        RefusingBox message(&window);
        bool startOpen = true;
        bool messageOpen = true;
        int messageAnswer = -1;
        int exits = 0;
        QTimer::singleShot(0, &startWindow, [&] {
            QTimer::singleShot(0, &message, [&] {
                EndOnTerminationRequest(window, [&] { ++exits; });
                messageOpen = message.isVisible();
                startOpen = startWindow.isVisible();
                messageAnswer = message.result();
                // Unwound here whatever the request did, so a failure cannot hang the test.
                message.done(QDialog::Accepted);
                startWindow.done(QDialog::Accepted);
            });
            message.exec();
        });
        startWindow.exec();
        EXPECT_FALSE(messageOpen);
        EXPECT_FALSE(startOpen);
        EXPECT_EQ(messageAnswer, QDialog::Rejected);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(exits, 1) << "the loops that open later end too";
    }
    SetFolders(saved);
}

}  // namespace
