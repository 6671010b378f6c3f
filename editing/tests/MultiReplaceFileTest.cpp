// Multi-replace set files: what is written and what is left out, reading back, the older
// "OnlySelection" key, damaged files that must leave the set as it was, and the shipped set.

#include "editing/search/ecMultiReplace.h"
#include "platform/testing/FakeAppServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes sets to files in a temporary directory, reads them back and compares the results.
// FillSample provides a set with both changed and default properties, and FileRig provides the
// directory and the recorder of messages. Whether a set survived a round trip or a failed load is
// judged by saving it again and comparing bytes, which covers every property the format writes
// without naming each. This works only if the object name is the same on both sides, as it stands
// in the first line of the file. LoadFromFile reports its outcome twice: as its result and, on
// failure, as one recorded error.
QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the test that called it, and is allowed here only
// because the function returns void. The file is opened without the Text flag, so the \r\n in the
// data is written as it stands, and it is closed when f goes out of scope, before the caller loads
// it.
void WriteAll(const QString& name, const QByteArray& data)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

struct FileRig {
    FakeAppServices app;
    // Removed with its contents when the rig is destroyed, so tests do not see each other's files.
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// The first group sets most properties, the second only its target. Together they show what is
// written when changed and what is left out at its default.
void FillSample(TecMultiReplace& set)
{
    TecReplaceGroup* g = set.Items()->Add();
    g->SetDisplayName(QStringLiteral("Cudzysłowy"));
    g->SetCategory(QStringLiteral("Tekst"));
    g->SetShortCut(MakeShortCut('Q', scCtrl | scShift));
    g->SetCheckStart(QStringLiteral("\""));
    g->SetNotes({QStringLiteral("pierwsza"), QStringLiteral("druga")});
    TecReplaceItem* item = g->Items()->Add();
    // The flags are left alone here: the defaults already treat the find text as an expression and
    // \1 as a template, as the Transform in the round trip test shows.
    item->SetFindText(QStringLiteral("\"([^\"]*)\""));
    item->SetReplaceText(QStringLiteral("„\\1”"));
    TecReplaceItem* sub = item->SubItems()->Add();
    sub->SetFindText(QStringLiteral("'"));
    sub->SetReplaceText(QStringLiteral("’"));
    // Replaces the default flags altogether, which makes this the only item with a Flags line in
    // the file.
    sub->SetFlags(rfCaseSensitive);
    sub->SetPassNumber(-1);

    TecReplaceGroup* bare = set.Items()->Add();
    bare->SetTarget(mrtSelLines);
}

TEST(MultiReplaceFile, WritesWhatDiffersAndReadsItBack)
{
    FileRig rig;
    TecMultiReplace set;
    // The name goes into the first line of the file, which the test checks.
    set.SetName(QStringLiteral("MultiReplace"));
    FillSample(set);
    set.SaveToFile(rig.Path("a.mrt"));
    const QString text = QString::fromUtf8(ReadAll(rig.Path("a.mrt")));

    EXPECT_TRUE(text.startsWith(QStringLiteral("object MultiReplace: TecMultiReplace"))) << text.toStdString();
    // Target, ShortCut and GroupIndex always; the rest only when set; the older key never.
    EXPECT_EQ(text.count(QStringLiteral("Target = ")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Target = mrtSelLines")));
    // Zero is written for both groups even though neither set an index, unlike Flags or Category,
    // which are left out at their defaults.
    EXPECT_EQ(text.count(QStringLiteral("GroupIndex = 0")), 2);
    // This comes from the second group, which has no shortcut.
    EXPECT_TRUE(text.contains(QStringLiteral("ShortCut = 0")));
    EXPECT_EQ(text.count(QStringLiteral("Flags = ")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Flags = [rfCaseSensitive]")));
    EXPECT_TRUE(text.contains(QStringLiteral("PassNumber = -1")));
    EXPECT_EQ(text.count(QStringLiteral("Category")), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("OnlySelection")));
    EXPECT_FALSE(text.contains(QStringLiteral("SyntMemo")));
    // The group's properties in their order.
    const QStringList order = {QStringLiteral("Category"), QStringLiteral("Target"), QStringLiteral("ShortCut"),
                               QStringLiteral("GroupIndex"), QStringLiteral("CheckStart"), QStringLiteral("Items"),
                               QStringLiteral("Notes"), QStringLiteral("DisplayName")};
    qsizetype at = 0;
    for (const QString& name : order) {
        // Each search starts where the previous name was found. So the "Items = " matched here is
        // the group's own list after CheckStart, not the outer list that opens before Category.
        const qsizetype next = text.indexOf(name + QStringLiteral(" = "), at);
        // A missing name gives -1 and fails too, not only one in the wrong place.
        EXPECT_GT(next, at) << name.toStdString();
        at = next;
    }

    TecMultiReplace back;
    // Named like the first set, so that the first lines of both files can agree in the byte
    // comparison at the end.
    back.SetName(QStringLiteral("MultiReplace"));
    ASSERT_TRUE(back.LoadFromFile(rig.Path("a.mrt")));
    ASSERT_EQ(back.Items()->Count(), 2);
    TecReplaceGroup* g = back.Items()->Items(0);
    EXPECT_EQ(g->DisplayName(), QStringLiteral("Cudzysłowy"));
    EXPECT_EQ(g->ShortCut(), MakeShortCut('Q', scCtrl | scShift));
    QString sample = QStringLiteral("\"it's\"");
    g->Transform(sample);
    EXPECT_EQ(sample, QStringLiteral("„it's”"));  // the sub-item's pass is negative
    back.SaveToFile(rig.Path("b.mrt"));
    EXPECT_EQ(ReadAll(rig.Path("b.mrt")), ReadAll(rig.Path("a.mrt")));
}

TEST(MultiReplaceFile, OlderOnlySelectionKeyIsRead)
{
    FileRig rig;
    // Neither group has a Target line, so the target can come only from the older key: True
    // becomes mrtOnlySel and False becomes mrtTextOrSel.
    WriteAll(rig.Path("old.mrt"), "object MR: TecMultiReplace\r\n"
                                  "  Items = <\r\n"
                                  "    item\r\n"
                                  "      OnlySelection = True\r\n"
                                  "      Items = <>\r\n"
                                  "    end\r\n"
                                  "    item\r\n"
                                  "      OnlySelection = False\r\n"
                                  "      Items = <>\r\n"
                                  "    end>\r\n"
                                  "end\r\n");
    TecMultiReplace set;
    ASSERT_TRUE(set.LoadFromFile(rig.Path("old.mrt")));
    ASSERT_EQ(set.Items()->Count(), 2);
    EXPECT_EQ(set.Items()->Items(0)->Target(), mrtOnlySel);
    EXPECT_EQ(set.Items()->Items(1)->Target(), mrtTextOrSel);
}

TEST(MultiReplaceFile, DamagedFilesLeaveTheSetAsItWas)
{
    FileRig rig;
    // Well formed, only too deep: 40 levels of sub-items.
    QByteArray levels = "<>";
    // Builds the text from the inside out: each round wraps what exists so far in one more item,
    // starting from an empty list.
    for (int i = 0; i < 40; ++i)
        levels = "<\r\n item\r\n SubItems = " + levels + "\r\n end>";
    const QByteArray nested =
        "object MR: TecMultiReplace\r\n  Items = <\r\n    item\r\n      Items = " + levels + "\r\n    end>\r\nend\r\n";
    // Empty content stands for a file that is not created at all.
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"cut off", "object MR: TecMultiReplace\r\n  Items = <\r\n    item\r\n      Category = 'x'\r\n"},
        {"another class", "object S: TSyntStyles\r\nend\r\n"},
        {"unknown property", "object MR: TecMultiReplace\r\n  Items = <\r\n    item\r\n      Colour = 1\r\n"
                             "    end>\r\nend\r\n"},
        {"a child object", "object MR: TecMultiReplace\r\n  object X: TecMultiReplace\r\n  end\r\nend\r\n"},
        {"a shortcut beyond 16 bits", "object MR: TecMultiReplace\r\n  Items = <\r\n    item\r\n"
                                      "      ShortCut = 70000\r\n    end>\r\nend\r\n"},
        {"40 nested levels", nested},
        {"no such file", QByteArray()},
    };
    for (const Case& c : cases) {
        // A fresh set for every case, so damage done by one load could not hide in the next.
        TecMultiReplace set;
        FillSample(set);
        set.SaveToFile(rig.Path("before.mrt"));
        const QString name = rig.Path("bad.mrt");
        // The name is reused, so the file of the previous case has to go; otherwise "no such file"
        // would load the nested one.
        QFile::remove(name);
        if (!c.content.isEmpty())
            WriteAll(name, c.content);
        // Leaves only the messages of this load to be counted.
        rig.app.messages.clear();

        EXPECT_FALSE(set.LoadFromFile(name)) << c.name;
        // Fatal on purpose: the next line reads messages[0], which must exist.
        ASSERT_EQ(rig.app.messages.size(), 1u) << c.name;
        EXPECT_EQ(rig.app.messages[0].kind, QStringLiteral("error")) << c.name;
        set.SaveToFile(rig.Path("after.mrt"));
        // Some cases fail only after part of the file was read, so equal bytes show that nothing
        // read before the error stays in the set.
        EXPECT_EQ(ReadAll(rig.Path("after.mrt")), ReadAll(rig.Path("before.mrt"))) << c.name;
    }
}

// An empty list counts as a successful load without any message, yet it does not clear the set:
// the two sample groups stay. Code that wants an empty set has to clear it itself.
TEST(MultiReplaceFile, FileWithoutGroupsKeepsTheGroups)
{
    FileRig rig;
    WriteAll(rig.Path("empty.mrt"), "object MR: TecMultiReplace\r\n  Items = <>\r\nend\r\n");
    TecMultiReplace set;
    FillSample(set);
    EXPECT_TRUE(set.LoadFromFile(rig.Path("empty.mrt")));
    EXPECT_EQ(set.Items()->Count(), 2);
    EXPECT_TRUE(rig.app.messages.empty());
}

// The size shows that the limit on nesting does not limit the number of groups side by side. Name
// and find text both carry the index, so checking the last group, 9999, also shows that order and
// contents were kept.
TEST(MultiReplaceFile, TenThousandGroupsReadBack)
{
    FileRig rig;
    TecMultiReplace set;
    for (int i = 0; i < 10000; ++i) {
        TecReplaceGroup* g = set.Items()->Add();
        g->SetDisplayName(QStringLiteral("G%1").arg(i));
        g->Items()->Add()->SetFindText(QString::number(i));
    }
    set.SaveToFile(rig.Path("many.mrt"));
    TecMultiReplace back;
    ASSERT_TRUE(back.LoadFromFile(rig.Path("many.mrt")));
    ASSERT_EQ(back.Items()->Count(), 10000);
    EXPECT_EQ(back.Items()->Items(9999)->DisplayName(), QStringLiteral("G9999"));
    EXPECT_EQ(back.Items()->Items(9999)->Items()->Items(0)->FindText(), QStringLiteral("9999"));
}

TEST(MultiReplaceFile, ShippedSetLoadsAndSavesBackUnchanged)
{
    FileRig rig;
    // TALDRIX_SOURCE_DIR is a string literal supplied by the build and joined to the path at
    // compile time, so the test reads the file in the source tree.
    const QString shipped = QStringLiteral(TALDRIX_SOURCE_DIR "/data/Data.mrt");
    TecMultiReplace set;
    set.SetName(QStringLiteral("ecMultiReplace"));  // as the main window names its set
    ASSERT_TRUE(set.LoadFromFile(shipped));
    ASSERT_TRUE(rig.app.messages.empty());
    set.SaveToFile(rig.Path("again.mrt"));
    // Byte equality ties the shipped file to the writer: a change in the order of properties, in
    // the defaults left out or in the line ends makes this fail until the file is saved anew.
    EXPECT_EQ(ReadAll(rig.Path("again.mrt")), ReadAll(shipped));

    // What each shipped group does to a sample.
    struct Case {
        const char* group;
        const char* text;
        const char* expected;
    };
    // The entity samples show that replaced text is not scanned again: "&amp;lt;" ends as "&lt;"
    // and not as "<", and the & of a new "&lt;" is not turned into "&amp;". The last sample keeps
    // its line breaks, including the one at the end.
    const Case cases[] = {
        {"Cudzysłowy polskie", "Rzekł \"tak\" i \"nie\".", "Rzekł „tak” i „nie”."},
        {"Znaki na encje HTML", "a<b && \"c\">", "a&lt;b &amp;&amp; &quot;c&quot;&gt;"},
        {"Encje HTML na znaki", "&lt;a&gt; &amp;lt; &quot;", "<a> &lt; \""},
        {"Usuń końcowe odstępy", "a  \r\nb\t\r\n c \r\n", "a\r\nb\r\n c\r\n"},
    };
    for (const Case& c : cases) {
        TecReplaceGroup* found = nullptr;
        for (int i = 0; i < set.Items()->Count(); ++i)
            if (set.Items()->Items(i)->DisplayName() == QString::fromUtf8(c.group))
                found = set.Items()->Items(i);
        // Stops here if a group was renamed or removed, since the pointer is used below.
        ASSERT_NE(found, nullptr) << c.group;
        QString text = QString::fromUtf8(c.text);
        found->Transform(text);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.group;
    }
}

}  // namespace
