// The document templates of the new-document menus on the real main window: entries in the
// three menus in file-name order, the documents they give (text, caret, lexer, coding), the
// files that give none, and the shipped templates.

#include "app/menus/DocumentTemplate.h"
#include "app/tests/CommandsRig.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/Action.h"
#include "platform/ExceptionReport.h"
#include "storage/LumFMXMLReader.h"
#include "workspace/WorkspaceHost.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kShipped = QStringLiteral(TALDRIX_SOURCE_DIR "/data/templates/");

QByteArray templateFile(const char* attributes, const char* text)
{
    return QByteArray("<?xml version=\"1.0\"?>\n<szablony><template ") + attributes + "><![CDATA[" + text +
           "]]></template></szablony>\n";
}

struct TemplatesMenu : CommandsRig {
    QString folder;
    QStringList reported;
    ExceptionReportHandler previousReport;

    void SetUp() override
    {
        // The menus are built when the window is made: the files come first.
        UseTemporaryFolders(dir);
        folder = Folders().programFolder + QStringLiteral("data/templates/");
        QDir().mkpath(folder + QStringLiteral("folder.xml"));
        write("b.xml", templateFile("name=\"Strona B\" lexername=\"HTML\"",
                                    "\n  <html><meta charset=\"#charset#\"><b>#|#</b>#|#</html>  \n"));
        write("a.xml", templateFile("name=\"A\" encoding=\"UTF8\"", "tekst bez znacznika"));
        write("c.xml", "<?xml version=\"1.0\"?><szablony><inny name=\"C\"/></szablony>");
        write("d.xml", "<szablony><template name=\"Zepsuty\">tekst</szablony>");
        write("e.xml", templateFile("name=\"-\"", "nic"));
        write(".ukryty.xml", templateFile("name=\"Ukryty\"", "x"));
        write("f.txt", templateFile("name=\"Tekst\"", "x"));
        previousReport = SetExceptionReportHandler([this](const QString& message) { reported << message; });
        CommandsRig::SetUp();
    }
    void TearDown() override
    {
        CommandsRig::TearDown();
        SetExceptionReportHandler(previousReport);
    }
    void write(const char* name, const QByteArray& bytes)
    {
        QFile f(folder + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QList<QMenu*> menus() const
    {
        return {window->popupNowyPlik, window->findChild<QMenu*>(QStringLiteral("mnNowyGlobal")),
                window->findChild<QMenu*>(QStringLiteral("mnNowy"))};
    }
    // The template entries of a menu (after its fixed items), "caption|hint", "-" for a separator.
    static QStringList entries(QMenu* menu)
    {
        QStringList out;
        bool templates = false;
        for (QAction* a : menu->actions()) {
            if (!templates) {
                templates = a->isSeparator();
                continue;
            }
            out << (a->isSeparator() ? QStringLiteral("-|") + QFileInfo(a->toolTip()).fileName()
                                     : a->text() + u'|' + QFileInfo(a->toolTip()).fileName());
        }
        return out;
    }
    TfOkno* newest()
    {
        QWidget* page = first()->count() ? first()->widget(first()->count() - 1) : nullptr;
        for (TfOkno* okno : window->findChildren<TfOkno*>())
            if (page && okno->fPage == page)
                return okno;
        return nullptr;
    }
    QAction* entry(QMenu* menu, const QString& caption)
    {
        for (QAction* a : menu->actions())
            if (a->text() == caption && !a->toolTip().isEmpty() && a->toolTip() != caption)
                return a;
        return nullptr;
    }
};

TEST_F(TemplatesMenu, OneEntryPerTemplateInEachMenuByFileName)
{
    const QStringList expected{"A|a.xml", "Strona B|b.xml", "-|e.xml"};
    for (QMenu* menu : menus()) {
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(entries(menu), expected) << qPrintable(menu->objectName());
    }
    // The broken file is named to the user; the rest were read all the same.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith(QStringLiteral("Nieprawidłowy format pliku XML. [") + folder +
                                       QStringLiteral("d.xml]")))
        << qPrintable(reported[0]);
    // The new button's arrow is the templates' drop-down.
    auto* button = qobject_cast<QToolButton*>(window->toolBarHome->widgetForAction(window->acNowyDokument->Action()));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->menu(), window->popupNowyPlik);
}

TEST_F(TemplatesMenu, ATemplateGivesAnUntitledDocumentWithTheCaretAtItsMark)
{
    QAction* b = entry(window->findChild<QMenu*>(QStringLiteral("mnNowy")), QStringLiteral("Strona B"));
    ASSERT_NE(b, nullptr);
    b->trigger();
    ASSERT_EQ(first()->count(), 1);
    TfOkno* okno = newest();
    ASSERT_NE(okno, nullptr);
    // Trimmed, the charset filled in, the first mark taken out and the caret put there.
    const QString text = QStringLiteral("<html><meta charset=\"utf-8\"><b></b>#|#</html>");
    EXPECT_EQ(okno->Edytor->Text(), text);
    EXPECT_EQ(caretOf(okno), text.indexOf(QStringLiteral("</b>")));
    EXPECT_TRUE(okno->fFileName.startsWith(QStringLiteral("Bez nazwy"))) << qPrintable(okno->fFileName);
    EXPECT_FALSE(okno->Modified());

    // "UTF8" in capitals: UTF-8 without a mark, and the document counts as changed; no mark: caret at 0.
    entry(window->popupNowyPlik, QStringLiteral("A"))->trigger();
    ASSERT_EQ(first()->count(), 2);
    TfOkno* utf = newest();
    EXPECT_EQ(utf->Edytor->Text(), QStringLiteral("tekst bez znacznika"));
    EXPECT_EQ(caretOf(utf), 0);
    EXPECT_EQ(utf->TextSource->Lines()->TextCoding, tcUTF8);
    EXPECT_TRUE(utf->TextSource->Lines()->SkipSignature);
    EXPECT_TRUE(utf->Modified());
    EXPECT_TRUE(shown.empty());
}

TEST_F(TemplatesMenu, FilesThatGiveNoDocument)
{
    // A file gone since the start, a file without a template, a missing file.
    QFile::remove(folder + QStringLiteral("a.xml"));
    entry(window->popupNowyPlik, QStringLiteral("A"))->trigger();
    window->OtworzDokumentZSzablonu(folder + QStringLiteral("c.xml"));
    window->OtworzDokumentZSzablonu(folder + QStringLiteral("brak.xml"));
    EXPECT_EQ(first()->count(), 0);
    EXPECT_TRUE(shown.empty());

    // A changed file's text is used at once.
    write("b.xml", templateFile("name=\"Strona B\"", "nowy#|#"));
    QFile(folder + QStringLiteral("b.xml"))
        .setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    entry(window->popupNowyPlik, QStringLiteral("Strona B"))->trigger();
    ASSERT_EQ(first()->count(), 1);
    EXPECT_EQ(newest()->Edytor->Text(), QStringLiteral("nowy"));
    EXPECT_EQ(caretOf(newest()), 4);
}

TEST_F(TemplatesMenu, TheTemplateWindowOpensThroughItsRegisteredOpener)
{
    EXPECT_TRUE(window->acNowyZSzablonu->Enabled());
    int opened = 0;
    window->WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfSzablon"), [&](QWidget*) { ++opened; });
    window->acNowyZSzablonu->Execute();
    EXPECT_EQ(opened, 1);
    window->WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfSzablon"), {});
    EXPECT_FALSE(window->acNowyZSzablonu->Enabled());
}

TEST(DocumentTemplates, FillAndProductName)
{
    EXPECT_EQ(FillTemplateText(QStringLiteral(" a#Charset#b ")).text, QStringLiteral("autf-8b"));
    EXPECT_EQ(FillTemplateText(QStringLiteral("ab")).caret, 0);
    EXPECT_EQ(FillTemplateText(QStringLiteral("#|#ab")).caret, 0);
    EXPECT_EQ(TemplateFill(QStringLiteral("%Taldrix% i %taldrix%")), QStringLiteral("Taldrix 2014 i %taldrix%"));
}

// The shipped templates: each well-formed with a name, a lexer the shipped library has, a
// caret mark, and a text that survives the reader whole.
TEST_F(TemplatesMenu, ShippedTemplates)
{
    TSyntaxManager library;
    library.LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"));
    QStringList lexers;
    for (int i = 0; i < library.AnalyzerCount(); ++i) {
        const QString name = library.Items(i)->LexerName();
        lexers << name << name.mid(name.indexOf(QStringLiteral("::")) + (name.contains(QStringLiteral("::")) ? 2 : 0));
    }
    const QStringList files = TemplateFiles(kShipped);
    ASSERT_EQ(files.size(), 8);
    for (const QString& file : files) {
        SCOPED_TRACE(qPrintable(file));
        const std::shared_ptr<TXMLDocument> document = window->XMLBuffers()->ParseXMLFile(file);
        ASSERT_TRUE(document);
        const DocumentTemplate tpl = ReadDocumentTemplate(document->DocumentElement());
        ASSERT_TRUE(tpl.found);
        EXPECT_FALSE(tpl.name.isEmpty());
        EXPECT_TRUE(lexers.contains(tpl.lexerName)) << qPrintable(tpl.lexerName);
        const TemplateText filled = FillTemplateText(tpl.text);
        EXPECT_GT(filled.caret, 0);
        EXPECT_FALSE(filled.text.contains(QStringLiteral("#|#")));
        EXPECT_FALSE(filled.text.contains(QStringLiteral("CDATA")));
        // The reader cuts an element's text at its last "<": nothing of the text may go.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QString(tpl.text).remove(u'\r').trimmed() +
                                                            QStringLiteral("\n]]></template>")));
    }
}

}  // namespace
