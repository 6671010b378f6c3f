// The document window through unit mOkno: codings and line breaks as a script sets them,
// names, saving, the window's published title, calls that fail before the member runs, and
// a window that belongs to the program (no Free, closed under a script's hands).

#include "document/testing/TestTextView.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_textsource.h"
#include "scripting/testing/FakeScriptHost.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class OknoUnit : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.Host->syntaxManager = &ShippedLexers();
        okno = host.Okno;
        lines().TextFormat = tfCR_NL;
        lines().SetModified(false);
    }
    TSyntMemoStrings& lines() { return *okno->TextSource->Lines(); }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(host.Folder()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString run(const QString& body) { return host.Run(body); }

    FakeScriptHost host;
    TfOkno* okno = nullptr;
};

TEST_F(OknoUnit, CodingsFollowTheNumbersGiven)
{
    const struct {
        const char* call;
        TTextCoding coding;
        bool signature;
    } cases[] = {
        {"SetEncodingI(4)", tcUTF8, true},      {"SetEncodingI(7)", tcAnsi, false},
        {"SetEncodingI(1)", tcUnicode, true},   {"SetEncodingI(3)", tcUTF8, false},
        {"SetEncoding(259, True)", tcUTF8, true},  // cut to its low 8 bits
        {"SetEncoding('2', False)", tcSwapUnicode, false},
    };
    for (const auto& c : cases) {
        lines().TextCoding = tcAnsi;
        lines().SkipSignature = true;
        lines().SetModified(false);
        EXPECT_EQ(run(QStringLiteral("ActiveWindowEditor.%1;").arg(QLatin1String(c.call))), QString()) << c.call;
        EXPECT_EQ(lines().TextCoding, c.coding) << c.call;
        EXPECT_EQ(!lines().SkipSignature, c.signature) << c.call;
        EXPECT_TRUE(okno->Modified()) << c.call;
    }
    // Nothing changes for a value that is no coding.
    for (const char* call : {"SetEncoding('x', True)", "SetEncoding(7, True)"}) {
        lines().TextCoding = tcUnicode;
        lines().SetModified(false);
        EXPECT_TRUE(run(QStringLiteral("ActiveWindowEditor.%1;").arg(QLatin1String(call))).startsWith(u"!EConvertError"))
            << call;
        EXPECT_EQ(lines().TextCoding, tcUnicode) << call;
        EXPECT_FALSE(okno->Modified()) << call;
    }
}

TEST_F(OknoUnit, LineBreaksChangeOnlyWhenTheyDiffer)
{
    EXPECT_EQ(run(QStringLiteral("ActiveWindowEditor.SetFormat(3);")), QString());
    EXPECT_EQ(lines().TextFormat, tfNL);
    EXPECT_TRUE(okno->Modified());
    lines().SetModified(false);
    EXPECT_EQ(run(QStringLiteral("ActiveWindowEditor.SetFormat(3);")), QString());
    EXPECT_FALSE(okno->Modified());
    // Anything but 2 and 3 means CR LF.
    EXPECT_EQ(run(QStringLiteral("ActiveWindowEditor.SetFormat(-1);")), QString());
    EXPECT_EQ(lines().TextFormat, tfCR_NL);
    EXPECT_EQ(run(QStringLiteral("ActiveWindowEditor.SetFormat(258);")), QString());
    EXPECT_EQ(lines().TextFormat, tfCR);
    // One argument too many fails before the member runs.
    lines().SetModified(false);
    EXPECT_TRUE(run(QStringLiteral("ActiveWindowEditor.SetFormat(3, 1);")).startsWith(u'!'));
    EXPECT_EQ(lines().TextFormat, tfCR);
    EXPECT_FALSE(okno->Modified());
}

TEST_F(OknoUnit, NamesNeverShowARemoteAddress)
{
    const QString local = file(QStringLiteral("0~a.txt"), "abc");
    EXPECT_EQ(run(QStringLiteral("ActiveWindowEditor.OpenFile('%1', 'ftp://jan:tajne@serwer/a.txt', False); "
                                 "WriteLn(ActiveWindowEditor.ShowName); WriteLn(ActiveWindowEditor.filename);")
                      .arg(local)),
              local + u'\n' + local + u'\n');
}

TEST_F(OknoUnit, SavingAnUntitledDocumentAsksForAName)
{
    const QString target = QDir(host.Folder()).filePath(QStringLiteral("nowy.txt"));
    int asked = 0;
    okno->RunSaveDialog = [&](QFileDialog&) {
        ++asked;
        return target;
    };
    okno->Edytor->SetText(QStringLiteral("treść"));
    EXPECT_EQ(run(QStringLiteral("WriteLn(ActiveWindowEditor.SaveFile(''));")), QStringLiteral("True\n"));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(okno->FileName(), target);
    // A temporary copy has the document's extension and leaves the document as it was.
    const QString temp = run(QStringLiteral("Write(ActiveWindowEditor.SaveAsTemp);"));
    EXPECT_TRUE(temp.endsWith(u".txt")) << temp.toStdString();
    EXPECT_EQ(okno->FileName(), target);
}

TEST_F(OknoUnit, TheTitleIsAPublishedProperty)
{
    EXPECT_EQ(run(QStringLiteral("ActiveWindowEditor.Caption := 'Zażółć'; WriteLn(ActiveWindowEditor.caption);")),
              QStringLiteral("Zażółć\n"));
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Zażółć"));
}

TEST_F(OknoUnit, BadArgumentsGiveErrorsAndKeepTheDocument)
{
    okno->Edytor->SetText(QStringLiteral("tekst"));
    const QString folder = QDir(host.Folder()).filePath(QStringLiteral("katalog"));
    QDir().mkpath(folder);
    const QString fifo = QDir(host.Folder()).filePath(QStringLiteral("potok"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {folder, fifo})
        EXPECT_TRUE(run(QStringLiteral("ActiveWindowEditor.OpenFile('%1', '', False);").arg(path)).startsWith(u"!EFOpenError"))
            << path.toStdString();
    EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("tekst"));
    // Positions past the text and a lexer name without a file name answer quietly.
    EXPECT_EQ(run(QStringLiteral("WriteLn(ActiveWindowEditor.GetSyntaxName(1000000000) = ActiveWindowEditor.GetSyntaxName(-1)); "
                                 "ActiveWindowEditor.SetSyntax('@');")),
              QStringLiteral("True\n"));
    EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("tekst"));
}

TEST_F(OknoUnit, FormattingRunsOnTheWindow)
{
    // A plain text has no formatter: the script goes on, the text stays.
    EXPECT_FALSE(run(QStringLiteral("ActiveWindowEditor.FormatowanieKodu;")).startsWith(u'!'));
}

TEST_F(OknoUnit, SendersOfAnyClassPass)
{
    // No class check: the editor, a plain object and nil are senders no handler acts on.
    for (const char* sender : {"ActiveEditor", "Config", "nil"})
        for (const char* member :
             {"SystemKopie", "mnPanelNarzedziowyClick", "OpcjeEdytora", "OknoRun", "RunSkryptOptions", "RunNotatkiOptions"})
            EXPECT_EQ(run(QStringLiteral("ActiveWindowEditor.%1(%2);").arg(QLatin1String(member), QLatin1String(sender))),
                      QString())
                << member << "(" << sender << ")";
}

TEST_F(OknoUnit, TheWindowBelongsToTheProgram)
{
    EXPECT_TRUE(run(QStringLiteral("ActiveWindowEditor.Free;")).startsWith(u"!EInvalidOperation"));
    ASSERT_FALSE(host.Okno.isNull());
    // The window goes while a script holds it: the next use is an error, not a crash.
    const qint64 start = host.Statements;
    bool closed = false;
    host.OnStatement = [&](PascalStatementEvent&) {
        if (host.Statements - start > 3 && !closed) {
            closed = true;
            delete host.Okno.data();
        }
    };
    EXPECT_EQ(run(QStringLiteral("var w: TfOkno; i, j: Integer; begin w := ActiveWindowEditor; for i := 1 to 5 do j := i; "
                                 "WriteLn(w.FileName); end")),
              QStringLiteral("!EInvalidPointer: The TfOkno object was already freed"));
}

}  // namespace
