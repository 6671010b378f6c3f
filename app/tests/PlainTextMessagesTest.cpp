// Names from files and from a document's text reach the user as they are written: error
// boxes show their body as plain text, mark-up is shown only where the caller wrote it with
// every name escaped, and the labels that show names never read them as mark-up.

#include "app/tests/DocumentAreaRig.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/EscapeMarkup.h"
#include "storage/database/LumConfig.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

namespace {

// What a box showed: the program's own box or the system one, its text as the user reads it.
struct Shown {
    bool programBox = false;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

struct PlainTextMessages : DocumentAreaRig {
    std::vector<Shown> shown;

    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        UseShippedData();
        TfGlowny::SetDialogRunner([this](QDialog& dialog) {
            Shown s;
            if (auto* box = qobject_cast<TfMessageBox*>(&dialog)) {
                s.programBox = true;
                s.text = box->PlainText();
            } else if (auto* plain = qobject_cast<QMessageBox*>(&dialog)) {
                s.format = plain->textFormat();
                s.text = plain->text();
            }
            shown.push_back(s);
            return int(mrOk);
        });
    }
    // What a label shows a reader, after its own reading of the text.
    static QString Rendered(const QLabel* label)
    {
        const bool markup = label->textFormat() == Qt::RichText ||
                            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (!markup)
            return label->text();
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText();
    }
};

const QString kName = QStringLiteral("<b>x</b>.html");
// The same kind of name where it must be one name in a folder: no slash.
const QString kFlatName = QStringLiteral("<i>x&amp;y<i>");

TEST_F(PlainTextMessages, ErrorBoxesShowNamesAsTheyAre)
{
    const QString path = dir.filePath(kName);
    // A reason from outside put into an error as it came.
    window->ShowMessageError(QStringLiteral("Nie można otworzyć pliku ") + path + u'.');
    // Mark-up written on purpose, the name escaped.
    window->ShowMarkupError(QStringLiteral("Nie można otworzyć pliku <b>") + EscapeMarkup(path) +
                            QStringLiteral("</b>.<br>Sprawdź nazwę."));
    window->ShowPlainMessage(QStringLiteral("Zapisano ") + kName, QString(), MB_ICONINFORMATION);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown[0].programBox);
    EXPECT_EQ(shown[0].format, Qt::PlainText);
    EXPECT_EQ(shown[0].text, QStringLiteral("Nie można otworzyć pliku ") + path + u'.');
    EXPECT_TRUE(shown[1].programBox);
    EXPECT_EQ(shown[1].text, QStringLiteral("Nie można otworzyć pliku ") + path + QStringLiteral(".\nSprawdź nazwę."));
    EXPECT_FALSE(shown[2].programBox);
    EXPECT_EQ(shown[2].format, Qt::PlainText);
    EXPECT_EQ(shown[2].text, QStringLiteral("Zapisano ") + kName);
}

// The path of elements under an XML document: element names as the text holds them, even
// where a broken tag gives them characters that mean something in mark-up.
TEST_F(PlainTextMessages, ElementPathShowsTheNamesOfTheDocument)
{
    // The lexers the program ships: the XML one builds the path.
    window->SyntaxManager->LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DATA "/LexLib.lxl"));
    const QString path = dir.filePath(kFlatName + QStringLiteral(".xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A tag on the text's first character is never on the path: the declaration comes first.
    file.write("<?xml version=\"1.0\"?>\n<doc><a&amp;b><i&lt;x>tekst");
    file.close();
    auto* okno = qobject_cast<TfOkno*>(window->OtworzPlik(path));
    ASSERT_NE(okno, nullptr);
    ASSERT_EQ(okno->fSyntax, QStringLiteral("xml"));
    TSyntMemoCore* core = okno->Edytor->Core();
    core->SetCaretStrPos(core->TextLength());
    okno->TimerRefreshTag = 17;
    okno->TimerRefreshTimer();
    EXPECT_EQ(Rendered(okno->panelBottomTXT), QStringLiteral("Ścieżka: doc :: a&amp;b :: i&lt;x"));
}

// The console's prompt shows its folder, and its tip the whole path: a folder whose name
// looks like mark-up stays text in both.
TEST_F(PlainTextMessages, ConsoleFolderShowsItsNameAsItIs)
{
    const QString folder = dir.filePath(kFlatName);
    ASSERT_TRUE(QDir().mkpath(folder));
    window->KonsolaFolder = folder;
    window->KonsolaUstawFolder();
    EXPECT_TRUE(Rendered(window->lKonsolaFolder).endsWith(kFlatName + u'>')) << window->lKonsolaFolder->text().toStdString();
    // Its tip holds the whole folder; a tip is read as mark-up when it looks like it.
    const QString tip = window->lKonsolaFolder->toolTip();
    QTextDocument shownTip;
    if (Qt::mightBeRichText(tip))
        shownTip.setHtml(tip);
    else
        shownTip.setPlainText(tip);
    EXPECT_EQ(shownTip.toPlainText(), folder);
}

}  // namespace
