// The colour palette from the real main window: its command on the Tools menu and the HTML
// toolbar opens one window and raises it again, the plug-in command runs the same action, and
// the colour goes into the active HTML or LaTeX document.

#include "app/tests/DocumentAreaRig.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Action.h"
#include "workspace/TfPaletaKolorow.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

namespace {

struct PaletteCommand : DocumentAreaRig {
    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        window->TimerStart->stop();
        window->TrybZakladkowy = true;
    }
    void TearDown() override
    {
        delete TfPaletaKolorow::Global();
        DocumentAreaRig::TearDown();
    }
    TfOkno* openText(const QString& name, const QByteArray& bytes, const QString& syntax)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        TfOkno* okno = window->OtworzPlik(path);
        if (okno) {
            window->SetActiveDocument(okno);
            // The temporary program folder has no lexer library to choose one.
            okno->fSyntax = syntax;
        }
        return okno;
    }
    QAction* paletteItem()
    {
        for (QAction* a : window->mnNarzedziaGlowne->actions())
            if (a->text() == QStringLiteral("Paleta kolorów"))
                return a;
        return nullptr;
    }
};

TEST_F(PaletteCommand, TheMenuItemOpensOneWindowAndRaisesIt)
{
    QAction* item = paletteItem();
    ASSERT_TRUE(item);
    window->ActionList->UpdateActions();
    ASSERT_TRUE(item->isEnabled());

    item->trigger();
    QPointer<TfPaletaKolorow> palette = TfPaletaKolorow::Global();
    ASSERT_TRUE(palette);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_FALSE(palette->isModal());
    EXPECT_EQ(palette->parentWidget(), window.get());

    palette->hide();
    item->trigger();
    EXPECT_EQ(TfPaletaKolorow::Global(), palette.data());
    EXPECT_TRUE(palette->isVisible());
    palette->hide();
    window->RunCommand(QStringLiteral("showcolors"));
    EXPECT_EQ(TfPaletaKolorow::Global(), palette.data());
    EXPECT_TRUE(palette->isVisible()) << "the plug-in command runs the same action";

    palette->close();
    EXPECT_EQ(TfPaletaKolorow::Global(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(palette.isNull());
    item->trigger();
    EXPECT_TRUE(TfPaletaKolorow::Global()) << "made anew after it closed";
}

TEST_F(PaletteCommand, InsertsIntoHtmlAndLatexDocuments)
{
    TfOkno* html = openText(QStringLiteral("strona.html"), "<font color=\"#1a2b3c\">", QStringLiteral("HTML"));
    ASSERT_TRUE(html);
    html->Edytor->Core()->SetSelection(13, 7, false);
    window->ActionList->UpdateActions();
    paletteItem()->trigger();
    TfPaletaKolorow* palette = TfPaletaKolorow::Global();
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->Wybrany(), RGBColor(0x1a, 0x2b, 0x3c)) << "the selection read as a colour";
    palette->WybierzKolor(QStringLiteral("#00ff00"));
    palette->ArButton2->click();
    EXPECT_EQ(html->Edytor->Text(), QStringLiteral("<font color=\"#00ff00\">"));

    TfOkno* latex = openText(QStringLiteral("praca.tex"), "x", QStringLiteral("LaTeX"));
    ASSERT_TRUE(latex);
    latex->Edytor->Core()->SetSelection(0, 1, false);
    palette->ArButton2->click();
    EXPECT_EQ(latex->Edytor->Text(), QStringLiteral("\\textcolor[rgb]{0.00,1.00,0.00}{x}"));
    EXPECT_EQ(html->Edytor->Text(), QStringLiteral("<font color=\"#00ff00\">"));
}

TEST_F(PaletteCommand, TheDocumentsColourEntryAndTheHintsSwatch)
{
    TfOkno* okno = openText(QStringLiteral("styl.css"), "p { color: red }", QStringLiteral("CSS"));
    ASSERT_TRUE(okno);
    // The hints panel's swatch: the one window, on the swatch's colour.
    window->Documents().PaletaKolorowWybierzKolor(okno, QStringLiteral("#ff8800"));
    QPointer<TfPaletaKolorow> shared = TfPaletaKolorow::Global();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->Wybrany(), RGBColor(0xff, 0x88, 0x00));
    EXPECT_EQ(shared->parentWidget(), window.get());

    // The completion's "[color]": the open window goes, a new one waits for the document.
    QPointer<TfPaletaKolorow> modal;
    bool sharedGone = false;
    const TfGlowny::DialogRunner before = TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        modal = qobject_cast<TfPaletaKolorow*>(&dialog);
        sharedGone = shared.isNull();
        EXPECT_TRUE(modal && modal->isModal() && modal->parentWidget() == okno);
        EXPECT_EQ(TfPaletaKolorow::Global(), modal.data());
        return int(QDialog::Rejected);
    });
    window->Documents().ShowPaletaKolorow(okno);
    TfGlowny::SetDialogRunner(before);
    EXPECT_TRUE(sharedGone);
    EXPECT_TRUE(modal.isNull()) << "freed once it was closed";
    EXPECT_EQ(TfPaletaKolorow::Global(), nullptr);
}

}  // namespace
