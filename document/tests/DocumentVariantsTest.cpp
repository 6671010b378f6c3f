// The tool variants of a document window: loaded for its lexer on every lexer change, the
// first one chosen, the stored choice restored from the side folder, and the main window's
// box filled only for the current document.

#include "document/Okno.h"
#include "document/run/WariantyConfigFile.h"
#include "document/tests/DocumentFileRig.h"
#include "storage/LumFMXMLReader.h"

#include <QFile>
#include <QStringList>

namespace {

const QByteArray kVariants = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
<file lexername="Web::PHP">
    <compiler name="PHP 8.3"><field name="compiler" value="php8.3"/></compiler>
    <compiler name="PHP 7.4"><field name="compiler" value="php7.4"/></compiler>
    <compiler name="Serwer lokalny"><field name="compiler" value="php"/></compiler>
</file>
<file lexername="Programming::C">
    <compiler name="gcc"><field name="compiler" value="gcc"/></compiler>
    <compiler name="clang"><field name="compiler" value="clang"/></compiler>
</file>
<file lexername="Pascal">
    <compiler name="Internal Pascal"/>
    <compiler name="fpc"><field name="compiler" value="fpc"/></compiler>
</file>
</root>
)";

const QStringList kPhp{QStringLiteral("PHP 8.3"), QStringLiteral("PHP 7.4"), QStringLiteral("Serwer lokalny")};
const QStringList kC{QStringLiteral("gcc"), QStringLiteral("clang")};

class DocumentVariants : public DocumentFileRig {
protected:
    void SetUp() override
    {
        DocumentFileRig::SetUp();
        writeVariants(kVariants);
        php = file(QStringLiteral("sklep.php"), "<?php echo 1;\n");
    }

    void writeVariants(const QByteArray& text)
    {
        const QString path = TWariantyConfigFile::FilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // A new window made current before it reads the file, as a document reopened in front is.
    TfOkno* openCurrent(const QString& name)
    {
        TfOkno* okno = newWindow();
        host->last = okno;
        okno->OpenFile(name);
        return okno;
    }

    void storeCompiler(const QString& name, const QByteArray& value)
    {
        file(QDir(dir.path()).relativeFilePath(sideFolder(name) + QStringLiteral("config.ini")),
             "[Ustawienia]\r\nCompiler=" + value + "\r\n");
    }

    QString php;
};

TEST_F(DocumentVariants, ALexerChangeLoadsItsVariantsAndChoosesTheFirst)
{
    TXMLBuffers cache;
    host->XmlCache = &cache;
    TfOkno* okno = openCurrent(php);
    EXPECT_EQ(okno->fWarianty->Syntax(), QStringLiteral("web::php"));
    EXPECT_EQ(okno->fWarianty->Warianty(), kPhp);
    EXPECT_EQ(okno->fWarianty->Wariant(), 0);
    EXPECT_EQ(app.variantNames, kPhp);
    EXPECT_EQ(app.variantSelected, 0);
    EXPECT_EQ(host->Calls(QStringLiteral("SetVariantsEnabled")).value(0), QStringLiteral("SetVariantsEnabled(true)"));
    // The file was read through the main window's cache.
    EXPECT_EQ(cache.Count(), 1);

    // A variant chosen for one lexer does not survive a change to another.
    okno->fWarianty->SetWariant(2);
    okno->SetSyntax(QStringLiteral("C"));
    EXPECT_EQ(okno->fWarianty->Warianty(), kC);
    EXPECT_EQ(okno->fWarianty->Wariant(), 0);
    EXPECT_EQ(okno->fWarianty->WariantName(), QStringLiteral("gcc"));
    EXPECT_EQ(app.variantNames, kC);
    EXPECT_EQ(app.variantSelected, 0);

    // A lexer the file has no entry for has none, and the box is offered with nothing in it.
    host->Log.clear();
    okno->SetSyntax(QStringLiteral("Programming::Python"));
    EXPECT_TRUE(okno->fWarianty->Warianty().isEmpty());
    EXPECT_EQ(okno->fWarianty->Wariant(), -1);
    EXPECT_TRUE(app.variantNames.isEmpty());
    EXPECT_EQ(app.variantSelected, -1);
    EXPECT_EQ(host->Calls(QStringLiteral("SetVariantsEnabled")), QStringList{QStringLiteral("SetVariantsEnabled(false)")});
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(DocumentVariants, ReopeningRestoresTheStoredIndexAndIgnoresOnesOutsideTheList)
{
    // The round trip: the index goes into config.ini as "Compiler" and comes back with the file.
    TfOkno* first = openCurrent(php);
    first->fWarianty->SetWariant(2);
    first->SaveAddons({}, false);
    delete first;
    TfOkno* again = openCurrent(php);
    EXPECT_EQ(again->fWarianty->Wariant(), 2);
    EXPECT_EQ(again->fWarianty->WariantName(), QStringLiteral("serwer lokalny"));
    EXPECT_EQ(app.variantNames, kPhp);
    EXPECT_EQ(app.variantSelected, 2) << "the box shows the restored choice, not the first variant";
    delete again;

    const std::pair<const char*, int> stored[] = {
        {"1", 1}, {"0", 0}, {"-1", 0}, {"-5", 0}, {"3", 0}, {"99", 0}, {"abc", 0}, {"", 0},
    };
    for (const auto& [value, expected] : stored) {
        storeCompiler(php, value);
        TfOkno* okno = openCurrent(php);
        EXPECT_EQ(okno->fWarianty->Wariant(), expected) << value;
        EXPECT_EQ(app.variantSelected, expected) << value;
        delete okno;
    }
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(DocumentVariants, EachWindowHasItsOwnAndOnlyTheCurrentOneFillsTheBox)
{
    TfOkno* front = openCurrent(php);
    // As the box does for a choice made in it: the document's variant, then the box showing it.
    front->fWarianty->SetWariant(1);
    front->fWarianty->UstawWariant();

    // A document opened behind the current one, and a lexer change there, keep to themselves.
    TfOkno* behind = newWindow();
    behind->OpenFile(file(QStringLiteral("main.c"), "int main(void) { return 0; }\n"));
    EXPECT_EQ(behind->fWarianty->Warianty(), kC);
    behind->SetSyntax(QStringLiteral("Pascal"));
    EXPECT_EQ(behind->fWarianty->Warianty(), (QStringList{QStringLiteral("Internal Pascal"), QStringLiteral("fpc")}));

    // An embedded editor (the script page) reads the variants of its own lexer.
    host->Log.clear();
    auto* embedded = new TfOkno(*host, &host->Window, false, TfOkno::TypOsadzony);
    embedded->SetSyntax(QStringLiteral("C"));
    EXPECT_EQ(embedded->fWarianty->Warianty(), kC);
    EXPECT_EQ(embedded->fWarianty->Wariant(), 0);

    EXPECT_EQ(app.variantNames, kPhp);
    EXPECT_EQ(app.variantSelected, 1);
    EXPECT_TRUE(host->Calls(QStringLiteral("SetVariantsEnabled")).isEmpty());
    EXPECT_EQ(front->fWarianty->Wariant(), 1);

    // Once in front, the other document shows its own.
    behind->FormActivate(behind);
    EXPECT_EQ(app.variantNames, behind->fWarianty->Warianty());
    EXPECT_EQ(app.variantSelected, 0);
}

TEST_F(DocumentVariants, AMissingOrBrokenFileLeavesNoVariantsAndSaysNothing)
{
    const std::pair<const char*, QByteArray> files[] = {
        {"missing", {}},
        {"empty", ""},
        {"cut short", "<?xml version=\"1.0\"?>\n<root>\n<file lexername=\"Web::PHP\">\n<compiler name=\"PHP"},
        {"not xml", "PHP 8.3\nPHP 7.4\n"},
        {"entry without variants", "<root><file lexername=\"Web::PHP\"/></root>"},
    };
    for (const auto& [what, text] : files) {
        if (text.isNull())
            QFile::remove(TWariantyConfigFile::FilePath());
        else
            writeVariants(text);
        storeCompiler(php, "1");
        TfOkno* okno = openCurrent(php);
        EXPECT_TRUE(okno->fWarianty->Warianty().isEmpty()) << what;
        EXPECT_EQ(okno->fWarianty->Wariant(), -1) << what;
        EXPECT_TRUE(app.variantNames.isEmpty()) << what;
        EXPECT_EQ(app.variantSelected, -1) << what;
        const QStringList enabled = host->Calls(QStringLiteral("SetVariantsEnabled"));
        EXPECT_EQ(enabled.value(enabled.size() - 1), QStringLiteral("SetVariantsEnabled(false)")) << what;
        delete okno;
    }
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(DocumentVariants, ALongListIsOfferedWholeAndItsLastChoiceKept)
{
    QByteArray text = "<root><file lexername=\"Web::PHP\">";
    for (int i = 0; i < 200; ++i)
        text += "<compiler name=\"PHP " + QByteArray::number(i) + "\"/>";
    writeVariants(text + "</file></root>");
    storeCompiler(php, "199");
    TfOkno* okno = openCurrent(php);
    EXPECT_EQ(app.variantNames.size(), 200);
    EXPECT_EQ(app.variantNames.last(), QStringLiteral("PHP 199"));
    EXPECT_EQ(okno->fWarianty->Wariant(), 199);
    EXPECT_EQ(app.variantSelected, 199);
}

}  // namespace
