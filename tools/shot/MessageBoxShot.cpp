#include "platform/AppServices.h"
#include "tools/shot/Shots.h"
#include "workspace/TfCzekac.h"
#include "workspace/TfMessageBox.h"

#include <QLabel>
#include <QProgressBar>

QWidget* MessageBoxShot(const QString&)
{
    auto* box = new TfMessageBox;
    if (ShotSwitch(QStringLiteral("outside-change"))) {
        // The question of a save over a file another program has changed, as the document
        // window asks it.
        box->UstawTeksty(QStringLiteral("Plik <b>zażółć gęślą jaźń.php</b> został zmieniony przez inny program. "
                                        "Zapisać mimo to?"),
                         QStringLiteral("Uwaga!"), QStringLiteral("Uwaga!"), true, false);
        box->UstawIkone(MB_YESNO | MB_ICONWARNING);
        box->show();
        box->TimerTimer();
        return box;
    }
    box->UstawTeksty(QStringLiteral("Plik <b>C:\\Projekty\\zażółć gęślą jaźń.php</b> został zmieniony.\n"
                                    "Czy zapisać zmiany przed zamknięciem?<BR /><BR />"
                                    "<i>Niezapisane zmiany zostaną utracone.</i>"),
                     QStringLiteral("Uwaga"), QStringLiteral("Zamykanie dokumentu"), true, false);
    box->UstawIkone(MB_ICONQUESTION | MB_YESNOCANCEL);
    box->show();
    box->TimerTimer();
    return box;
}

QWidget* WaitShot(const QString&)
{
    // Laid out as the main window sets it up for a project being opened, with a detail line.
    auto* wait = new TfCzekac;
    wait->Label1->setText(QStringLiteral("Otwieranie projektu..."));
    wait->show();
    wait->lInfo->show();
    wait->resize(wait->width(), 81);
    wait->lInfo->setText(QStringLiteral("Wczytywanie: źródła/główny_moduł.php"));
    for (int i = 0; i < 9; ++i)
        wait->Krok();
    return wait;
}
