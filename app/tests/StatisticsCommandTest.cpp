// "Właściwości pliku" of the real main window's File menu: offered only with a document, it
// shows the statistics of the active one and closes on Escape.

#include "app/tests/DocumentAreaRig.h"
#include "platform/Action.h"
#include "workspace/TfWlasciwosci.h"

#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

namespace {

struct StatisticsCommand : DocumentAreaRig {
    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        window->TimerStart->stop();
        window->TrybZakladkowy = true;
        window->resize(1000, 700);
        window->show();
    }
};

TEST_F(StatisticsCommand, FileMenuOpensTheWindowForTheActiveDocument)
{
    QAction* item = nullptr;
    for (QAction* a : window->mnPlik->actions())
        if (a->text() == QStringLiteral("Właściwości pliku"))
            item = a;
    ASSERT_TRUE(item);
    window->ActionList->UpdateActions();
    EXPECT_FALSE(item->isEnabled()) << "no document";

    const QString first = dir.filePath(QStringLiteral("pierwszy.txt"));
    const QString second = dir.filePath(QStringLiteral("drugi.txt"));
    for (const auto& [path, bytes] : {std::pair{first, QByteArray("jeden")}, std::pair{second, QByteArray("dwa trzy")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ASSERT_TRUE(window->OtworzPlik(first));
    TfOkno* okno = window->OtworzPlik(second);
    ASSERT_TRUE(okno);
    window->lastOkno = okno;
    window->ActivateLastWindow();
    window->ActionList->UpdateActions();
    ASSERT_TRUE(item->isEnabled());

    QStringList shown;
    bool closedByEscape = false;
    TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        auto* statistics = qobject_cast<TfWlasciwosci*>(&dialog);
        if (!statistics)
            return int(mrNo);
        shown << statistics->ePN->text() << statistics->Lista1->item(1, 1)->text();
        statistics->show();
        QTest::keyClick(statistics, Qt::Key_Escape);
        closedByEscape = !statistics->isVisible();
        return int(mrCancel);
    });
    item->trigger();
    EXPECT_EQ(shown, (QStringList{second, QStringLiteral("2")}));
    EXPECT_TRUE(closedByEscape);
}

}  // namespace
