// The auto-replace settings window over a short list: keys, the "=" separator and the
// replacements coloured by the window's lexer, the options as a user would leave them.
// With --tab the list uses the main window's tab separator (left uncoloured).

#include "editing/search/ecAutoReplace.h"
#include "editing/search/ecAutoReplaceDlg.h"
#include "tools/shot/Shots.h"

QWidget* AutoReplaceShot(const QString&)
{
    const bool tab = ShotSwitch(QStringLiteral("tab"));
    auto* autoReplace = new TSyntAutoReplace;
    autoReplace->SetItems({QStringLiteral("wogóle=w ogóle"), QStringLiteral("napewno=na pewno"),
                           QStringLiteral("poprostu=po prostu"), QStringLiteral("wziąść=wziąć"),
                           QStringLiteral("Warszawa"), QStringLiteral("retrun=return"),
                           QStringLiteral("fucntion=function"), QStringLiteral("lenght=length")});
    if (tab)
        autoReplace->SetSeparator(u'\t');
    autoReplace->SetSmartReplace(true);
    auto* dlg = new TAutoReplDlg;
    autoReplace->setParent(dlg);
    dlg->LoadFrom(autoReplace);
    dlg->show();
    return dlg;
}
