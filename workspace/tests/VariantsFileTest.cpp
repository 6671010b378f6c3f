/*
 * Exercises loading, saving and deleting the variants of a lexer in an XML file through
 * TLumSFileXML, against real files in a temporary directory. The fixture writes a sample document
 * before each test, and its two read helpers expect the load to succeed, so tests that expect
 * false call the loader directly. After a save, tests load the data back, compare raw bytes or do
 * both, because text outside the edited variant has to survive. A refused save is judged by its
 * exception and by bytes that have not moved. The last test uses no file and covers the static
 * field helpers and the '#'-separated text form.
 */
#include "workspace/LumSFileXML.h"
#include "platform/testing/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns a complete field, so one that is saved and loaded compares equal without any default
// filling a gap. The caption also stands spelled out in the expected bytes of
// UnknownMarkupAndOtherCodingsAreCopiedThrough, so change both together.
TVariantField compilerField(const QString& value)
{
    // The order is name, caption, value, filter, which is also the order of the part indexes 0 to
    // 3.
    return {QStringLiteral("compiler"), QStringLiteral("Plik kompilatora:"), value, QStringLiteral("*.*")};
}

// Two entries name C: reading takes the first, a save rewrites both.
const char* const kVariants = R"(<?xml version="1.0" encoding="UTF-8"?>
<sfiles>
  <!-- PHP first -->
  <file lexername="Web::PHP">
    <compiler name="PHP">
      <field name="compiler" caption="Plik:" value="php" filter="Programy|*"/>
      <field name="compiler_format" value="%%COMPILER%% -l ''%%FILE%%'' &lt;x&gt;"/>
      <field name="document_url" value='https://x.org/?a=1&amp;b="2"' filter=""/>
      <note><![CDATA[<raw> & text]]></note>
    </compiler>
  </file>
  <param name="x" lexername="programming::c"/>
  <file lexername="Programming::C|Programming::C++">
    <compiler name="gcc"><field name="compiler" value="gcc"/></compiler>
    <compiler name="TCC"><field name="compiler" value="tcc"/></compiler>
    <remark name="tcc">not a variant</remark>
    <compiler name="clang"><field name="compiler" value="clang"/></compiler>
  </file>
  <file lexername="programming::c"><compiler name="tcc"><field name="compiler" value="second"/></compiler></file>
</sfiles>
)";

// Each test gets a new directory and a new TLumSFileXML, so saves cannot leak from one test to
// another.
class VariantsFile : public ::testing::Test {
protected:
    // Runs after the members are built, so the TLumSFileXML is given a path where no file exists
    // yet. Several tests also rewrite the file behind its back, so a call has to work from what is
    // on disk at that moment.
    void SetUp() override { writeBytes(path, kVariants); }

    QStringList names(const QString& lexer)
    {
        QStringList items;
        // EXPECT rather than ASSERT, since the fatal macros return without a value and do not
        // compile in a function that returns one. A failed load therefore goes on with whatever
        // the list holds.
        EXPECT_TRUE(file.LoadVariants(lexer, items)) << qPrintable(lexer);
        return items;
    }
    TVariantFields fields(const QString& lexer, const QString& variant)
    {
        TVariantFields items;
        EXPECT_TRUE(file.LoadVariantData(lexer, variant, items)) << qPrintable(variant);
        return items;
    }

    // Declaration order matters here: path is computed from dir, and file is constructed from
    // path.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("sfiles.xml"));
    TLumSFileXML file{path};
};

TEST_F(VariantsFile, ReadsTheFirstEntryAndVariantThatMatchWhateverTheCase)
{
    for (const char* lexer : {"web::php", "WEB::PHP"})
        EXPECT_EQ(names(QString::fromLatin1(lexer)), QStringList{QStringLiteral("PHP")});
    // Only "compiler" children are variants; the element that is no entry names no lexer.
    EXPECT_EQ(names(QStringLiteral("programming::c")), (QStringList{"gcc", "TCC", "clang"}));
    // The second name in "Programming::C|Programming::C++" leads to the same entry as the first.
    EXPECT_EQ(names(QStringLiteral("Programming::C++")), (QStringList{"gcc", "TCC", "clang"}));

    // The first C entry holds "TCC" with value "tcc", so that is the result and not "second" from
    // the later entry. The element has no caption and no filter: the caption reads as empty, the
    // filter as "*.*".
    EXPECT_EQ(fields(QStringLiteral("PROGRAMMING::C"), QStringLiteral("tcc")),
              (TVariantFields{{QStringLiteral("compiler"), {}, QStringLiteral("tcc"), QStringLiteral("*.*")}}));
    // Entities are decoded on reading, so &lt;x&gt; gives <x>, while the doubled apostrophes stay
    // doubled because they are plain text inside a double-quoted attribute.
    const TVariantFields php = fields(QStringLiteral("Web::PHP"), QStringLiteral("php"));
    ASSERT_EQ(php.size(), 3);
    EXPECT_EQ(php[0], (TVariantField{"compiler", "Plik:", "php", "Programy|*"}));
    EXPECT_EQ(php[1].value, QStringLiteral("%%COMPILER%% -l ''%%FILE%%'' <x>"));
    EXPECT_EQ(php[2].value, QStringLiteral("https://x.org/?a=1&b=\"2\""));
    EXPECT_EQ(php[2].filter, QString());  // present and empty: not the default

    // The two loaders treat a miss differently. LoadVariantData empties the caller's fields, so
    // stale ones cannot pass for the result, while LoadVariants leaves the caller's list as it
    // was.
    TVariantFields items{compilerField(QStringLiteral("stale"))};
    EXPECT_FALSE(file.LoadVariantData(QStringLiteral("programming::c"), QStringLiteral("remark"), items));
    EXPECT_TRUE(items.isEmpty());
    QStringList kept{QStringLiteral("kept")};
    EXPECT_FALSE(file.LoadVariants(QStringLiteral("python"), kept));
    EXPECT_EQ(kept, QStringList{QStringLiteral("kept")});
}

TEST_F(VariantsFile, LexerListsMatchAnyOfTheirNamesAndNoEmptyOne)
{
    // The empty names come from a doubled bar, a lone bar, a missing attribute and an empty
    // attribute. None of them may match a lookup.
    writeBytes(path, R"(<root>
        <file lexername="A||b"><compiler name="ab"/></file>
        <file lexername="|"><compiler name="bar"/></file>
        <file><compiler name="none"/></file>
        <file lexername=""><compiler name="empty"/></file>
        <file lexername="c|a"><compiler name="late"/></file>
      </root>)");
    // "A||b" yields the names A and b. The last entry lists "a" too, but the earlier one wins, so
    // "late" can be reached through "c" alone.
    for (const char* lexer : {"a", "B", "A"})
        EXPECT_EQ(names(QString::fromLatin1(lexer)), QStringList{QStringLiteral("ab")}) << lexer;
    EXPECT_EQ(names(QStringLiteral("c")), QStringList{QStringLiteral("late")});
    // A variant missing from the first entry of a lexer is not looked for in a later one.
    TVariantFields items;
    EXPECT_FALSE(file.LoadVariantData(QStringLiteral("a"), QStringLiteral("late"), items));
    // The lexer asked for is compared as one whole name. "a||b" is not split, so it fails although
    // both a and b exist, and "" does not match the entries whose names are empty.
    for (const char* lexer : {"", "|", "a||b"}) {
        QStringList items;
        EXPECT_FALSE(file.LoadVariants(QString::fromLatin1(lexer), items)) << lexer;
    }
}

TEST_F(VariantsFile, SaveReplacesInPlaceAddsAtTheEndAndDeletesInEveryEntryOfTheLexer)
{
    const QString c = QStringLiteral("Programming::C");
    // The empty parts of run_format must read back as empty. An empty filter is written out as an
    // attribute, since leaving it out would load as "*.*".
    const TVariantFields tcc{compilerField(QStringLiteral("tcc -run")), {QStringLiteral("run_format"), {}, {}, {}}};
    ASSERT_TRUE(file.SaveVariantData(c, QStringLiteral("tcc"), tcc, false));
    // The variant keeps its middle position but takes the spelling passed to the save: "TCC" in
    // the file becomes "tcc".
    EXPECT_EQ(names(c), (QStringList{"gcc", "tcc", "clang"}));
    EXPECT_EQ(fields(QStringLiteral("programming::c++"), QStringLiteral("TCC")), tcc);
    // Two occurrences, one for each entry that names C. The value "second" of the later entry is
    // overwritten by this save.
    EXPECT_EQ(QString::fromUtf8(bytesOf(path)).count(QStringLiteral("value=\"tcc -run\"")), 2);

    // A name found in neither entry is appended to both, hence the count of 2 below.
    ASSERT_TRUE(file.SaveVariantData(c, QStringLiteral("Nowy"), {compilerField(QStringLiteral("x"))}, false));
    EXPECT_EQ(names(c), (QStringList{"gcc", "tcc", "clang", "Nowy"}));
    EXPECT_EQ(QString::fromUtf8(bytesOf(path)).count(QStringLiteral("<compiler name=\"Nowy\">")), 2);

    // Deleting matches names without regard to case as well, so "TCC" removes the "tcc" written
    // above from both entries.
    ASSERT_TRUE(file.SaveVariantData(c, QStringLiteral("TCC"), {}, true));
    EXPECT_EQ(names(c), (QStringList{"gcc", "clang", "Nowy"}));
    EXPECT_FALSE(bytesOf(path).contains("tcc -run"));
    EXPECT_FALSE(bytesOf(path).contains("\"second\""));

    // Deleting what is not there rewrites the file and adds nothing.
    const QByteArray before = bytesOf(path);
    // With the delete flag set, the fields passed along are not written. The bytes can be equal
    // because the earlier saves already put the file into the writer's own form.
    ASSERT_TRUE(file.SaveVariantData(c, QStringLiteral("nothing"), {compilerField(QStringLiteral("x"))}, true));
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(names(QStringLiteral("web::php")), QStringList{QStringLiteral("PHP")});
}

// A save changes the variant's text and nothing else: the comment, the element that is no
// entry, the root's name and every other entry stay as the file holds them.
using VariantsFileKeepsUnedited = VariantsFile;

// Builds the expected file from the sample text by string replacement and compares every byte, so
// a change in indentation, attribute order or line ends shows up here.
TEST_F(VariantsFileKeepsUnedited, OnlyTheVariantsTextChanges)
{
    const TVariantFields php = fields(QStringLiteral("web::php"), QStringLiteral("PHP"));
    const TVariantFields gcc{{"compiler", "Plik:", "gcc", "*.*"}, {"run_format", "", "", ""}};
    ASSERT_TRUE(file.SaveVariantData(QStringLiteral("programming::c"), QStringLiteral("gcc"), gcc, false));
    // All four attributes are written even when empty. The first line has no indentation because
    // the block replaces an element that already stands behind its own; the inner lines carry six
    // and four spaces.
    const QString block = QStringLiteral("<compiler name=\"gcc\">\n"
                                         "      <field name=\"compiler\" caption=\"Plik:\" value=\"gcc\" filter=\"*.*\" />\n"
                                         "      <field name=\"run_format\" caption=\"\" value=\"\" filter=\"\" />\n"
                                         "    </compiler>");
    // Trimming and adding one line end states the rule that the saved file ends in exactly one.
    QString expected = QString::fromUtf8(kVariants).trimmed() + u'\n';
    // In place in the entry that has it; at the end of the one that does not.
    expected.replace(QStringLiteral("<compiler name=\"gcc\"><field name=\"compiler\" value=\"gcc\"/></compiler>"), block);
    expected.replace(QStringLiteral("value=\"second\"/></compiler></file>"),
                     QStringLiteral("value=\"second\"/></compiler>\n    ") + block + QStringLiteral("</file>"));
    // This has to come after the replacements above, because their search texts and the block use
    // plain \n. The writer turns every line end into CRLF.
    expected.replace(u'\n', QStringLiteral("\r\n"));
    // The saved file starts with the UTF-8 byte order mark, which the sample does not have.
    EXPECT_EQ(bytesOf(path), "\xEF\xBB\xBF" + expected.toUtf8());
    EXPECT_EQ(fields(QStringLiteral("web::php"), QStringLiteral("PHP")), php);

    // The writer's own file is its fixed point.
    const QByteArray written = bytesOf(path);
    // Saving the same fields again must not add a second byte order mark, double the carriage
    // returns or append another line end.
    ASSERT_TRUE(file.SaveVariantData(QStringLiteral("programming::c"), QStringLiteral("gcc"), gcc, false));
    EXPECT_EQ(bytesOf(path), written);

    // Deleting takes the variant's lines and nothing more.
    ASSERT_TRUE(file.SaveVariantData(QStringLiteral("programming::c"), QStringLiteral("clang"), {}, true));
    QString withoutClang = QString::fromUtf8(written);
    // The removed run begins with the line end before the element, so deleting leaves no blank
    // line behind. The later C entry has no clang and stays as it is.
    withoutClang.remove(QStringLiteral("\r\n    <compiler name=\"clang\"><field name=\"compiler\" value=\"clang\"/></compiler>"));
    EXPECT_EQ(QString::fromUtf8(bytesOf(path)), withoutClang);
}

TEST_F(VariantsFileKeepsUnedited, UnknownMarkupAndOtherCodingsAreCopiedThrough)
{
    // A coding declared other than UTF-8 is the one thing a save changes outside the variant:
    // the file is written in UTF-8.
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<!-- zażółć -->\r\n<root version=\"2\">\r\n"
        "<?note keep me?>\r\n<file lexername=\"c\" extra=\"1\"/>\r\n<!-- between -->\r\n"
        "<group kind=\"x\"><file lexername=\"c\"><compiler name=\"inner\"/></file></group>\r\n"
        "<file lexername=\"pascal\"><!-- in --><compiler name=\"fpc\" opt=\"-O2\">"
        "<field name=\"compiler\" value=\"fpc\"/></compiler></file>\r\n</root>\r\n<!-- after -->");
    // The bytes are UTF-8 although the declaration says windows-1250. The Polish letters in the
    // comment must come out unchanged, so they may not be decoded by the declared coding.
    writeBytes(path, text.toUtf8());
    ASSERT_TRUE(file.SaveVariantData(QStringLiteral("c"), QStringLiteral("gcc"), {compilerField(QStringLiteral("gcc"))}, false));
    QString expected = text;
    expected.replace(QStringLiteral("windows-1250"), QStringLiteral("utf-8"));
    // An entry closed in its own tag is opened up to take the variant and keeps its extra
    // attribute. The indentation is fixed: the variant gets four spaces even though its entry
    // starts at the margin.
    expected.replace(QStringLiteral("<file lexername=\"c\" extra=\"1\"/>"),
                     QStringLiteral("<file lexername=\"c\" extra=\"1\">\r\n    <compiler name=\"gcc\">\r\n"
                                    "      <field name=\"compiler\" caption=\"Plik kompilatora:\" value=\"gcc\" "
                                    "filter=\"*.*\" />\r\n    </compiler>\r\n</file>"));
    // The input has no line end after its last comment, and the save adds one.
    EXPECT_EQ(bytesOf(path), "\xEF\xBB\xBF" + expected.toUtf8() + "\r\n");
    // The entry inside <group> names "c" too, but it is neither read nor changed: entries are
    // direct children of the root.
    EXPECT_EQ(names(QStringLiteral("c")), QStringList{QStringLiteral("gcc")});
    EXPECT_EQ(names(QStringLiteral("pascal")), QStringList{QStringLiteral("fpc")});
}

TEST_F(VariantsFileKeepsUnedited, MalformedFilesAreRefusedAndLeftByteForByte)
{
    // The later strings hold a bare ampersand in an attribute, a comment opened with one hyphen, a
    // loose '<' in text, and an entry that exists only through a DTD entity.
    const char* damaged[] = {
        // Cut short between tags: the reader completes it, a rewrite would have to guess.
        R"(<root><file lexername="c"/><file lexername="pascal"><compiler name="fpc"><field name="compiler" value="fpc"/>)",
        // An end tag of another name, which the reader takes for any.
        R"(<root><file lexername="c"><compiler name="x"></file></compiler></root>)",
        R"(<root><file lexername="c" value="a & b"/></root>)",
        R"(<root><file lexername="c"/><!- half a comment -></root>)",
        R"(<root><file lexername="c"/> < stray</root>)",
        R"(<!DOCTYPE root [<!ENTITY e "<file lexername='c'/>">]><root>&e;</root>)",
    };
    for (const char* d : damaged) {
        SCOPED_TRACE(d);
        writeBytes(path, d);
        EXPECT_THROW(file.SaveVariantData(QStringLiteral("c"), QStringLiteral("gcc"), {compilerField("gcc")}, false),
                     EVariantsFileError);
        // Comparing bytes after the exception shows that the refusal comes before anything is
        // written.
        EXPECT_EQ(bytesOf(path), QByteArray(d));
    }
}

TEST_F(VariantsFile, ValuesWithMarkupQuotesAndHashesReadBackAsTheyWere)
{
    const QString c = QStringLiteral("programming::c");
    // Text that looks like an entity has to be escaped once more to survive: "&lt;" must not come
    // back as "<". CRLF inside a value is kept, whereas a lone \n is refused in the next test.
    for (const QString& value : {QStringLiteral("say \"hi\" & <b>"), QStringLiteral("it's"), QStringLiteral("'quoted'"),
                                 QStringLiteral("\"quoted\""), QStringLiteral("''%%FILE%%''"),
                                 QStringLiteral("&lt; &amp; &nbsp; &rt;"), QStringLiteral("<![CDATA[x"),
                                 QStringLiteral("a#b##"), QStringLiteral("Zażółć gęślą jaźń 😀"),
                                 QStringLiteral("two\r\nlines"), QString()}) {
        SCOPED_TRACE(value.toStdString());
        // The same text goes into caption, value and filter at once, so all three are escaped
        // alike. The first pass adds the variant "v" and later passes replace it.
        const TVariantFields items{{QStringLiteral("compiler_format"), value, value, value}};
        ASSERT_TRUE(file.SaveVariantData(c, QStringLiteral("v"), items, false));
        EXPECT_EQ(fields(c, QStringLiteral("v")), items);
    }
    const QString name = QStringLiteral("<nowy> & \"inny\"");
    // An empty field list with the flag false saves a variant without fields. Removal depends on
    // the flag, not on the list being empty.
    ASSERT_TRUE(file.SaveVariantData(c, name, {}, false));
    // A text with double quotes is put between apostrophes and its quotes stay as they are. That
    // leaves no delimiter for a text holding both kinds, which is why the next test expects it to
    // be refused.
    EXPECT_TRUE(bytesOf(path).contains("<compiler name='&lt;nowy&gt; &amp; \"inny\"'>"));
    EXPECT_EQ(names(c).last(), name);
    EXPECT_TRUE(fields(c, name).isEmpty());
}

TEST_F(VariantsFile, ValuesTheFileCannotHoldRaiseNamingTheFieldAndWriteNothing)
{
    const QByteArray before = bytesOf(path);
    const struct {
        int part;
        QString text;
    } cases[] = {
        {TVariantField::pValue, QStringLiteral("both \" and '")},
        {TVariantField::pValue, QStringLiteral("[[b]]")},
        {TVariantField::pCaption, QStringLiteral("x_ y")},
        {TVariantField::pFilter, QStringLiteral(" *.c")},
        {TVariantField::pValue, QStringLiteral("tab\t")},
        {TVariantField::pValue, QStringLiteral("one\nbreak")},
        {TVariantField::pName, QStringLiteral("run\x01")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TVariantFields items{{QStringLiteral("run_format"), QStringLiteral("Format:"), QStringLiteral("make"), {}}};
        // Starts from a field that can be saved and spoils one part per case, so the part named in
        // the message can only be the spoilt one.
        items[0].setPart(c.part, c.text);
        // A plain try block instead of EXPECT_THROW, because the message is checked as well.
        // ADD_FAILURE covers the path where nothing is thrown.
        try {
            file.SaveVariantData(QStringLiteral("programming::c"), QStringLiteral("gcc"), items, false);
            ADD_FAILURE() << "saved";
        } catch (const EVariantsFileError& e) {
            // Indexing by c.part relies on pName, pCaption, pValue and pFilter running from 0 to
            // 3. In the pName case the message quotes the spoilt name, so items[0].name is read
            // after setPart.
            const QString part = QStringList{"name", "caption", "value", "filter"}[c.part];
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The %1 of the field \"%2\" of the variant \"gcc\"")
                                                   .arg(part, items[0].name)))
                << e.what();
        }
        EXPECT_EQ(bytesOf(path), before);
    }
    // The variant's own name is held to the same rule about leading spaces, even when there are no
    // fields to check.
    EXPECT_THROW(file.SaveVariantData(QStringLiteral("programming::c"), QStringLiteral(" gcc"), {}, false),
                 EVariantsFileError);
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(VariantsFile, MissingFileOrRootReadsNothingAndSaveCreatesNothing)
{
    const TVariantFields items{compilerField(QStringLiteral("gcc"))};
    // No root element can be found in any of these: empty, plain text, a declaration alone, and a
    // tag that is inside a comment. A save then returns false instead of throwing, unlike the
    // damaged files that do have a root.
    for (const QByteArray& text : {QByteArray(), QByteArray("just text"), QByteArray("<?xml version=\"1.0\"?>\n"),
                                   QByteArray("<!-- <root> -->")}) {
        SCOPED_TRACE(text.toStdString());
        writeBytes(path, text);
        QStringList kept{QStringLiteral("kept")};
        EXPECT_FALSE(file.LoadVariants(QStringLiteral("c"), kept));
        EXPECT_EQ(kept, QStringList{QStringLiteral("kept")});
        TVariantFields read{compilerField(QStringLiteral("stale"))};
        EXPECT_FALSE(file.LoadVariantData(QStringLiteral("c"), QStringLiteral("gcc"), read));
        EXPECT_TRUE(read.isEmpty());
        EXPECT_FALSE(file.SaveVariantData(QStringLiteral("c"), QStringLiteral("gcc"), items, false));
        EXPECT_EQ(bytesOf(path), text);
    }
    QFile::remove(path);
    EXPECT_FALSE(file.SaveVariantData(QStringLiteral("c"), QStringLiteral("gcc"), items, false));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(VariantsFile, TheFallbackFileIsReadAndASaveWritesTheFileBesideIt)
{
    // After the rename only sfiles.ovx exists, so the load that follows can succeed only through
    // the fallback.
    QFile::rename(path, dir.filePath(QStringLiteral("sfiles.ovx")));
    const QByteArray fallback = bytesOf(dir.filePath(QStringLiteral("sfiles.ovx")));
    EXPECT_EQ(names(QStringLiteral("web::php")), QStringList{QStringLiteral("PHP")});
    ASSERT_TRUE(file.SaveVariantData(QStringLiteral("web::php"), QStringLiteral("php 8"), {}, false));
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("sfiles.ovx"))), fallback);
    // "PHP" was never saved to sfiles.xml by this test, so its presence shows that the new file
    // started from the fallback's content. "php 8" shows that sfiles.xml is now read in preference
    // to the fallback, which still lacks it.
    EXPECT_EQ(names(QStringLiteral("web::php")), (QStringList{"PHP", "php 8"}));
    EXPECT_TRUE(bytesOf(path).contains("php 8"));
}

TEST_F(VariantsFile, AFileThatCannotBeWrittenOrWouldBeDamagedStaysAsItWas)
{
    const QString c = QStringLiteral("programming::c");
    const TVariantFields items{compilerField(QStringLiteral("gcc-12"))};

    // Read-only to its owner: refused even for an administrator's process.
    const QByteArray before = bytesOf(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_THROW(file.SaveVariantData(c, QStringLiteral("gcc"), items, false), EStreamError);
    // Write permission has to return before the cases below, which put their own text at the same
    // path.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(bytesOf(path), before);

    // None of these entries names "programming::c", so the refusal comes from the state of the
    // whole file and not from the entry being edited.
    const struct {
        const char* text;
        bool formatError;
    } damaged[] = {
        // Only the first root is read, and a rewrite would drop the second.
        {R"(<root><file lexername="c"/></root><root><file lexername="pascal"/></root>)", true},
        // Cut short inside a tag: whatever follows it would be read as part of that tag.
        {R"(<root><file lexername="pascal"><compiler name="fpc"><field name="compiler" value="fp)", false},
        {R"(<root><file lexername="pascal"><compiler name="fpc"/><!-- cut)", false},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.text);
        writeBytes(path, d.text);
        // EXPECT_THROW needs its type at compile time, so the flag picks between two statements. A
        // second root raises the XML reader's own error, a cut inside a tag or comment the
        // variants file's error.
        if (d.formatError)
            EXPECT_THROW(file.SaveVariantData(c, QStringLiteral("gcc"), items, false), EXMLFormatError);
        else
            EXPECT_THROW(file.SaveVariantData(c, QStringLiteral("gcc"), items, false), EVariantsFileError);
        EXPECT_EQ(bytesOf(path), QByteArray(d.text));
    }
}

TEST_F(VariantsFile, TenThousandVariantsAreListedReadAndRewritten)
{
    QByteArray text = "<root>\n<file lexername=\"c\">\n";
    // Variants v0 to v9999 hold cc0 to cc9999, so any one read back can be checked against its
    // number.
    for (int i = 0; i < 10000; ++i)
        text += "  <compiler name=\"v" + QByteArray::number(i) + "\"><field name=\"compiler\" value=\"cc"
                + QByteArray::number(i) + "\"/></compiler>\n";
    text += "</file>\n</root>\n";
    writeBytes(path, text);
    // Replaces one in the middle. The checks below then cover the count, the last name, the new
    // data and the untouched neighbour v4999.
    ASSERT_TRUE(file.SaveVariantData(QStringLiteral("c"), QStringLiteral("v5000"), {compilerField("new")}, false));
    const QStringList all = names(QStringLiteral("c"));
    ASSERT_EQ(all.size(), 10000);
    EXPECT_EQ(all[9999], QStringLiteral("v9999"));
    EXPECT_EQ(fields(QStringLiteral("c"), QStringLiteral("v5000")), TVariantFields{compilerField("new")});
    EXPECT_EQ(fields(QStringLiteral("c"), QStringLiteral("v4999"))[0].value, QStringLiteral("cc4999"));
}

TEST(VariantsFileFields, PartsByNameAndIndexAndTheOlderTextForm)
{
    // The second name differs from the first in case only. Lookups ignore case and stop at the
    // first match, so "second" is not returned.
    TVariantFields items{{"compiler", "Plik:", "gcc", "*.*"}, {"Compiler", "", "second", ""}};
    EXPECT_EQ(TLumSFileXML::getParam(items, QStringLiteral("COMPILER"), TVariantField::pValue, "d"), "gcc");
    EXPECT_EQ(TLumSFileXML::getParam(items, QStringLiteral("compiler"), TVariantField::pCaption, "d"), "Plik:");
    // Valid parts are 0 to 3, so -1 and 4 lie just outside and give the default, as an unknown
    // name does.
    for (int part : {-1, 4})
        EXPECT_EQ(TLumSFileXML::getParam(items, QStringLiteral("compiler"), part, "d"), "d");
    EXPECT_EQ(TLumSFileXML::getParam(items, QStringLiteral("run_format"), 0, "d"), "d");

    // Changes the first match and reports true. An unknown name or part index gives false and
    // leaves the fields as they were.
    EXPECT_TRUE(TLumSFileXML::changeParam(items, QStringLiteral("compiler"), TVariantField::pFilter, "a#b"));
    EXPECT_EQ(items[0], (TVariantField{"compiler", "Plik:", "gcc", "a#b"}));
    const TVariantFields unchanged = items;
    EXPECT_FALSE(TLumSFileXML::changeParam(items, QStringLiteral("run_format"), 2, "x"));
    EXPECT_FALSE(TLumSFileXML::changeParam(items, QStringLiteral("compiler"), 4, "x"));
    EXPECT_EQ(items, unchanged);

    // Each part is followed by '#', the last one too, so four parts give four marks.
    EXPECT_EQ(VariantFieldsToText({{"compiler", "Plik:", "gcc", "*.*"}}), QStringList{"compiler#Plik:#gcc#*.*#"});
    // Reading accepts shorter lines: "run_format##make" has an empty caption, the value "make" and
    // no filter. Missing parts become empty, and here that includes the filter, which in the XML
    // form would default to "*.*".
    EXPECT_EQ(VariantFieldsFromText({"compiler#Plik:#gcc#*.*#", "run_format##make", "x#"}),
              (TVariantFields{{"compiler", "Plik:", "gcc", "*.*"}, {"run_format", "", "make", ""}, {"x", "", "", ""}}));
}

}  // namespace
