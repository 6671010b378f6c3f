// The compiler toolbar's variant box: it lists the tool variants of the current document's
// lexer, and a choice made in it becomes that document's variant.

#include "app/Glowny.h"
#include "document/Okno.h"
#include "document/run/WariantyConfigFile.h"
#include "storage/database/LumConfig.h"

#include <QComboBox>
#include <QToolBar>

void TfGlowny::CreateVariantsToolBar()
{
    toolBarKompilator = new QToolBar(QStringLiteral("Pasek narzędzi: Kompilator"), this);
    toolBarKompilator->setObjectName(QStringLiteral("toolBarKompilator"));
    Warianty = new QComboBox(toolBarKompilator);
    Warianty->setObjectName(QStringLiteral("Warianty"));
    Warianty->setToolTip(QStringLiteral("Wariant kompilatora"));
    Warianty->setAccessibleName(QStringLiteral("Wariant kompilatora"));
    // Wide enough for a usual variant name while the box is empty; longer names widen it.
    Warianty->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Warianty->setMinimumContentsLength(14);
    // Nothing to choose until a document with variants is current.
    Warianty->setEnabled(false);
    toolBarKompilator->addWidget(Warianty);
    // Only the user's choices: filling the box for a document must not change its variant.
    connect(Warianty, &QComboBox::activated, this, [this] { WariantyChange(); });
    addToolBar(Qt::TopToolBarArea, toolBarKompilator);
}

void TfGlowny::ShowVariants(const QStringList& Names, int Selected)
{
    Warianty->clear();
    Warianty->addItems(Names);
    Warianty->setCurrentIndex(Selected >= 0 && Selected < Names.size() ? Selected : -1);
}

void TfGlowny::WariantyChange()
{
    TfOkno* okno = GetActiveEditor();
    if (!okno)
        return;
    okno->fWarianty->SetWariant(Warianty->currentIndex());
    // The project's home file offers the project's variants, and the choice made there is
    // what the project's compile uses; another document's list is its own.
    if (!ProjectCompilesHome())
        return;
    const QString& home = Projekt()->Value1();
    if (!home.isEmpty() && (okno->FileName() == home || okno->fShowName == home))
        ProjektWariant()->SetWariant(Warianty->currentIndex());
}
