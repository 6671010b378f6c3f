// The file comparison as the main window opens it: from its Narzędzia menu without files,
// from a document's tools ("@", the document itself) and from a document's backup copies
// (the document's file against a copy).

#include "app/Glowny.h"
#include "app/MenuCaptions.h"

#include "workspace/TfPorownywarka.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

void TfGlowny::CreateCompareMenuItem()
{
    mnPorownywaniePlikow = new QAction(MenuCaptionOf(u"mnPorownywaniePlikow"), mnNarzedziaGlowne);
    mnPorownywaniePlikow->setObjectName(QStringLiteral("mnPorownywaniePlikow"));
    connect(mnPorownywaniePlikow, &QAction::triggered, this, [this] { mnPorownywaniePlikowClick(); });
    mnNarzedziaGlowne->addSeparator();
    mnNarzedziaGlowne->addAction(mnPorownywaniePlikow);
}

void TfGlowny::mnPorownywaniePlikowClick() { PorownajPliki(QString(), QString()); }

void TfGlowny::PorownajPliki(const QString& File1, const QString& File2)
{
    TfPorownywarka window(this);
    // A name that cannot be read stays in its field: the window says why it was not loaded.
    if (!File1.isEmpty() && File1 != QStringLiteral("@"))
        window.Plik1->setText(File1);
    if (!File2.isEmpty())
        window.Plik2->setText(File2);
    if (File1 == QStringLiteral("@"))
        window.btnZaladujDoPaneluClick(window.btnZaladujDoPanelu1);
    ExecDialog(window);
}
