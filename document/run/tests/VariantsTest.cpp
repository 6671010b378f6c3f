/*
 * Checks how TWariantyConfigFile finds compiler variants in an XML file and fills in their
 * templates. The fixture writes kVariants to the expected path before each test and removes it
 * afterwards, while FakeAppServices collects the variant list and messages. A reader first loads
 * the entries of a language with LoadWarianty, then one is chosen by index or name, and its fields
 * can be read, filled by GenPaths or expanded for a run. Several tests rewrite the file while a
 * reader is in use to see what it drops and reports.
 */
#include "document/run/WariantyConfigFile.h"

#include "document/TextView.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "document/run/tests/RunTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A document window as the reader sees it: only its file name matters.
class FileView : public ITextView {
public:
    QString file;
    // The reader has no need of the text, and aborting makes a call that asks for it impossible to
    // overlook.
    const TSyntMemoStrings& Lines() const override { std::abort(); }
    int CaretStrPos() const override { return 0; }
    int CaretPosToStrPos(TCaretPos) const override { return 0; }
    QString LanguageKeyAt(int) const override { return {}; }
    QString FileName() const override { return file; }
    QString Syntax() const override { return {}; }
};

// The PHP entry lists two languages separated by "|". It also holds names that differ only in
// case, a field given twice and a field whose capital letter makes it a different one.
const char* const kVariants = R"(<?xml version="1.0" encoding="UTF-8"?>
<sfiles>
  <file lexername="Pascal"><compiler name="fpc"><field name="compiler" value="fpc"/></compiler></file>
  <file lexername="PHP|Html_Mixed">
    <compiler name="PHP 8">
      <field name="compiler" value="%%SELF_PATH%%php/php" caption="Kompilator" filter="*"/>
      <field name="compiler_format" value="-l ''%%FILE%%''"/>
      <field name="run_format" value="%%COMPILER%% %%FILE%%"/>
      <field name="result_analyzer" value="%%FILE%%:php"/>
      <field name="document_url_format" value="https://docs.example/?q=%%SEARCH%%"/>
      <field name="Compiler" value="ignored, the names compare with case"/>
    </compiler>
    <compiler name="php 8"><field name="compiler" value="other"/></compiler>
    <compiler name="Lokalny">
      <field name="compiler" value="first"/>
      <field name="compiler" value="second"/>
      <field name="document" value="/usr/share/doc/php/"/>
    </compiler>
  </file>
</sfiles>
)";

class Variants : public ::testing::Test {
protected:
    void SetUp() override
    {
        // WriteFile does not create folders, so the path has to exist first.
        QDir().mkpath(QFileInfo(TWariantyConfigFile::FilePath()).path());
        Write(kVariants);
    }
    void TearDown() override { QFile::remove(TWariantyConfigFile::FilePath()); }

    // A rewrite must look changed to the cache even within the same second.
    void Write(const QByteArray& text)
    {
        static int generation = 0;
        // The count is static and grows across tests, so writing the same text twice gives files
        // of different size; the added spaces mean nothing to XML.
        WriteFile(TWariantyConfigFile::FilePath(), text + QByteArray(++generation, ' '));
    }

    FakeAppServices app;
    TXMLBuffers mainCache;
    FileView view;
};

TEST_F(Variants, NamesComeFromTheFirstMatchingFileWhateverTheCase)
{
    TWariantyConfigFile reader(&view);
    reader.LoadWarianty(QStringLiteral(" HTML_mixed "), mainCache);
    // Outer spaces and capitals are dropped before the language is compared with the list in the
    // file.
    EXPECT_EQ(reader.Syntax(), QStringLiteral("html_mixed"));
    EXPECT_EQ(reader.Warianty(), (QStringList{"PHP 8", "php 8", "Lokalny"}));
    EXPECT_EQ(reader.Wariant(), -1);

    reader.SetWariantName(QStringLiteral("php 8"));
    EXPECT_EQ(reader.Wariant(), 0);  // the first of the two names that differ in case
    // The name comes back in lower case, although entry 0 is written "PHP 8".
    EXPECT_EQ(reader.WariantName(), QStringLiteral("php 8"));
    // Indexes outside 0 to 2, like the unknown name below, leave the earlier choice in place.
    for (int ignored : {-1, 3})
        reader.SetWariant(ignored);
    reader.SetWariantName(QStringLiteral("none"));
    EXPECT_EQ(reader.Wariant(), 0);

    reader.UstawWariant();
    EXPECT_EQ(app.variantNames, reader.Warianty());
    EXPECT_EQ(app.variantSelected, 0);

    reader.LoadWarianty(QStringLiteral("python"), mainCache);
    // A language without an entry also clears what the load before it had found.
    EXPECT_TRUE(reader.Warianty().isEmpty());
    EXPECT_EQ(reader.Wariant(), -1);
}

TEST_F(Variants, FieldsAreReadWithTheFixedPlaceholdersFilled)
{
    TWariantyConfigFile reader(&view);
    reader.LoadWarianty(QStringLiteral("php"), mainCache);
    reader.SetWariant(0);
    reader.GetConfigFile(true, true);
    EXPECT_EQ(reader.ecompiler(), Folders().programFolder + QStringLiteral("php/php"));
    // Doubled single quotes become a double quote at once, but the file is not known yet, so its
    // placeholder stays.
    EXPECT_EQ(reader.ecompiler_format(), QStringLiteral("-l \"%%FILE%%\""));
    EXPECT_EQ(reader.eresult_analyzer(), QStringLiteral("%%FILE%%:php"));
    EXPECT_EQ(reader.edocument_url_format(), QStringLiteral("https://docs.example/?q=%%SEARCH%%"));
    EXPECT_FALSE(reader.isDocumentation());

    reader.GenPaths(QStringLiteral("/t/a.php"), QStringLiteral("strlen"));
    EXPECT_EQ(reader.ecompiler_format(), QStringLiteral("-l \"/t/a.php\""));
    EXPECT_EQ(reader.erun_format(), Folders().programFolder + QStringLiteral("php/php /t/a.php"));
    EXPECT_EQ(reader.edocument_url_format(), QStringLiteral("https://docs.example/?q=strlen"));
    // GenPaths leaves the analyzer's placeholder alone, unlike those of the formats above.
    EXPECT_EQ(reader.eresult_analyzer(), QStringLiteral("%%FILE%%:php"));

    // Choosing another variant reads its fields again, with no call to GetConfigFile in between.
    // Only this entry of the language has a document field.
    reader.SetWariant(2);
    EXPECT_TRUE(reader.isDocumentation());
    EXPECT_EQ(reader.ecompiler(), QStringLiteral("second"));  // a later field of the same name wins
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(Variants, WhatRunsTakesTheDocumentsFileAsOneArgument)
{
    // The name holds doubled quotes and a placeholder, both of which mean something in a template
    // but must stay plain text in an argument.
    view.file = QStringLiteral("/t/a''b %%SEARCH%%.php");
    TWariantyConfigFile reader(&view);
    reader.LoadWarianty(QStringLiteral("php"), mainCache);
    reader.SetWariant(0);
    reader.GetConfigFile(true, false);
    const QString php = Folders().programFolder + QStringLiteral("php/php");
    // With no file passed, the name comes from the window. The compiler's path fills the first
    // placeholder and becomes an argument of its own.
    EXPECT_EQ(reader.ExpandArgs(TWariantyConfigFile::fRunFormat, {}, QStringLiteral("x")), (QStringList{php, view.file}));
    EXPECT_EQ(reader.ExpandArgs(TWariantyConfigFile::fCompilerFormat, {}, {}), (QStringList{"-l", view.file}));
    EXPECT_EQ(reader.ExpandPath(TWariantyConfigFile::fCompiler, {}, {}), php);
    EXPECT_EQ(reader.ExpandUrl(TWariantyConfigFile::fDocumentUrlFormat, {}, QStringLiteral("a&b")),
              QStringLiteral("https://docs.example/?q=a%26b"));
    // The project's reader has no window: an empty name is an empty file.
    TWariantyConfigFile project;
    EXPECT_EQ(project.DostosujPath(QStringLiteral("[%%FILE%%]"), {}, {}), QStringLiteral("[]"));
    // Text for display does turn the doubled quotes inside the name into one double quote, which
    // the argument list above does not.
    EXPECT_EQ(reader.DostosujPath(QStringLiteral("[%%FILE_SNAME%%]"), {}, {}), QStringLiteral("[a\"b %%SEARCH%%.php]"));
}

TEST_F(Variants, MissingEntriesAreReportedOnlyWhenAsked)
{
    TWariantyConfigFile reader(&view);
    reader.LoadWarianty(QStringLiteral("php"), mainCache);
    reader.SetWariant(2);
    // The second flag asks for a message when an entry is missing.
    reader.GetConfigFile(false, true);
    ASSERT_EQ(reader.ecompiler(), QStringLiteral("second"));

    // The language is still there but the chosen third variant is gone. Its fields must be emptied
    // rather than keep "second", with or without a message.
    Write(R"(<sfiles><file lexername="php"><compiler name="PHP 8"/></file></sfiles>)");
    reader.GetConfigFile(false, false);
    EXPECT_TRUE(reader.ecompiler().isEmpty());
    EXPECT_TRUE(app.messages.empty());
    reader.GetConfigFile(false, true);
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].body, QStringLiteral("Nie odnaleziono konfiguracji dla kompilatora: lokalny"));

    // Now the language itself is missing, which has a message of its own that names the language
    // and not the variant.
    Write(R"(<sfiles><file lexername="pascal"/></sfiles>)");
    reader.GetConfigFile(false, true);
    ASSERT_EQ(app.messages.size(), 2u);
    EXPECT_EQ(app.messages[1].body, QStringLiteral("Nie odnaleziono konfiguracji dla plików: php"));
}

TEST_F(Variants, BrokenOrMissingFileLeavesEverythingEmpty)
{
    for (const QByteArray& text : {QByteArray("<sfiles><file lexername=\"php\"><compiler name="), QByteArray("\xff\xfe\x00"),
                                   QByteArray()}) {
        // Write appends spaces, so the last case is a file of nothing but spaces.
        Write(text);
        TWariantyConfigFile reader(&view);
        reader.LoadWarianty(QStringLiteral("php"), mainCache);
        reader.SetWariant(0);
        reader.GetConfigFile(false, true);
        EXPECT_TRUE(reader.ecompiler().isEmpty());
    }
    QFile::remove(TWariantyConfigFile::FilePath());
    TWariantyConfigFile reader(&view);
    reader.LoadWarianty(QStringLiteral("php"), mainCache);
    EXPECT_TRUE(reader.Warianty().isEmpty());
    // Messages pile up over the whole test, so this covers the broken files too, where
    // GetConfigFile was asked to report.
    EXPECT_TRUE(app.messages.empty());
}

}  // namespace
