// The FTP window on the folders panel: made once, the first time its page shows.

#include "app/Glowny.h"
#include "app/PanelPages.h"

#include "remote/mFTP.h"

#include <QTabWidget>

void TfGlowny::RegisterFtpPage()
{
    PanelPageWindows().Register(QStringLiteral("pgFTP"), [this](QWidget*) {
        auto* window = new TfFTP(this);
        fFTP = window;
        return window;
    });
}

void TfGlowny::PCKatalogiChange() { PCNarzedziaChange(PCKatalogi); }
