// Unit ecSyntMemo against its table (scripting/tests/data/ecSyntMemo.entries): every row in
// registration order with its words, every read without arguments run on a fresh control,
// and every read/write pair of the control giving back a value of its type that was written.

#include "editor/ecCaret.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecHintProps.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntAnimation.h"
#include "editor/ecTabList.h"
#include "editor/ecTextMargins.h"
#include "engine/ecSyntAnal_analysis.h"
#include "scripting/adapters/tests/MemoScript.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct TRow {
    QString Class, Name, Kind, Args, Result, Mark;
    QString Line() const { return QStringLiteral("  %1 | %2 | %3 | %4 | %5").arg(Class, Name, Kind, Args, Result); }
};

const QString kFixture = QStringLiteral("alpha beta\ngamma delta\nepsilon zeta\n");

// The table: class lines as they are, rows split into their fields.
QStringList TableLines(std::vector<TRow>* rows)
{
    QFile file(QStringLiteral(TALDRIX_MEMO_TEST_DATA "/ecSyntMemo.entries"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#'))
            continue;
        if (line.startsWith(u"class ")) {
            lines << line;
            continue;
        }
        const QStringList f = line.split(QStringLiteral(" | "));
        EXPECT_TRUE(f.size() == 5 || f.size() == 6) << line.toStdString();
        if (f.size() < 5)
            continue;
        TRow row{f[0], f[1], f[2], f[3], f[4], f.value(5)};
        // A write gives nothing back; the listing words that as "none" or "any".
        if (row.Kind == u"indexed write" && row.Result == u"none")
            row.Result = QStringLiteral("any");
        lines << row.Line();
        if (rows)
            rows->push_back(row);
    }
    return lines;
}

std::vector<TRow> MemoRows()
{
    std::vector<TRow> rows;
    TableLines(&rows);
    std::erase_if(rows, [](const TRow& r) { return r.Class != u"TCustomSyntaxMemo"; });
    return rows;
}

TEST(MemoUnitEntries, TheUnitListsItsTableInOrder)
{
    const QStringList expected = TableLines(nullptr);
    QStringList live;
    bool inUnit = false;
    for (const QString& line : InitProgramScriptAdapter().Describe()) {
        if (line.startsWith(u"unit "))
            inUnit = line == u"unit ecSyntMemo";
        else if (inUnit)
            live << line;
    }
    EXPECT_EQ(live.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// The classes keep the unit's order, with the three holders only handed out (line lists, sync
// ranges, the analysis) just before the control, and the published class last.
TEST(MemoUnitEntries, ClassesComeInTheUnitsOrder)
{
    QStringList classes;
    for (const QString& line : TableLines(nullptr))
        if (line.startsWith(u"class "))
            classes << line.mid(6);
    const QStringList expected = QStringLiteral(
        "TSyntMemoPlugin TCollapsedRange TCollapsedRanges TCustomGutterObject TGutterObject TGutterObjects TTabList "
        "TNonPrinted TLineNumbers TGutterBand TGutterBands TGutter THintProps TSyntHintWindow TUserRange TUserRanges "
        "TBookmark TBookmarks TMarker TSyntAnimation TDefaultStyles TLineInfo TLineStateDisplay TSyntSyncEdit "
        "TecBackGround TecMemoStateStorage TecTextAttributes TecHorzRuler TecTextMargin TecTextMargins TecCaretShape "
        "TecCaret TRangeList TRange TClientSyntAnalyzer TSyntMemoStrings TCustomSyntaxMemo TSyntaxMemo")
                                    .split(u' ');
    EXPECT_EQ(classes, expected);
}

TEST(MemoUnitEntries, EveryReadWithoutArgumentsRunsOnAFreshControl)
{
    for (const TRow& row : MemoRows()) {
        if (row.Kind != u"read" || row.Args != u"none")
            continue;
        MemoScript s(kFixture);
        const QString out = s.Run(row.Result == u"any" ? QStringLiteral("ActiveEditor.%1;").arg(row.Name)
                                                       : QStringLiteral("var v: Variant; begin v := ActiveEditor.%1 end").arg(row.Name));
        EXPECT_EQ(out, QString()) << row.Name.toStdString();
        EXPECT_FALSE(s.Memo.isNull()) << row.Name.toStdString();
    }
}

// The script for one read/write pair: it writes a value of the pair's type that differs from
// what is there and prints whether the read gives it back.
QString RoundTrip(const TRow& write, const TRow& read)
{
    if (write.Mark == u"TPoint")
        return QStringLiteral("var v: TPoint; begin v := Point(3, 1); ActiveEditor.%1 := v; v := ActiveEditor.%1; "
                              "WriteLn(v.X = 3, v.Y = 1) end");
    if (write.Mark == u"TRect")
        return QStringLiteral("var v: TRect; begin ActiveEditor.%1 := Rect(1, 0, 3, 2); v := ActiveEditor.%1; "
                              "WriteLn(v.Left = 1, v.Top = 0, v.Right = 3, v.Bottom = 2) end");
    // Taken and dropped: the value read before is what is read after.
    if (write.Mark == u"ignored")
        return read.Result == u"string" ? QStringLiteral("var v: string; begin v := ActiveEditor.%1; "
                                                         "ActiveEditor.%1 := v + 'x'; WriteLn(ActiveEditor.%1 = v) end")
                                        : QStringLiteral("var v: TObject; begin v := ActiveEditor.%1; ActiveEditor.%1 := v; "
                                                         "WriteLn(ActiveEditor.%1 = v) end");
    if (read.Result == u"integer" && write.Mark == u"last")
        return QStringLiteral("var v: Integer; begin v := ActiveEditor.%1 - 1; ActiveEditor.%1 := v; "
                              "WriteLn(ActiveEditor.%1 = v) end");
    if (read.Result == u"integer")
        return QStringLiteral("var v: Integer; begin v := ActiveEditor.%1 + 1; ActiveEditor.%1 := v; "
                              "WriteLn(ActiveEditor.%1 = v) end");
    if (read.Result == u"boolean")
        return QStringLiteral("var v: Boolean; begin v := not ActiveEditor.%1; ActiveEditor.%1 := v; "
                              "WriteLn(ActiveEditor.%1 = v) end");
    if (read.Result == u"string")
        return QStringLiteral("var v: string; begin v := 'Zażółć'; ActiveEditor.%1 := v; WriteLn(ActiveEditor.%1 = v) end");
    return QString();
}

TEST(MemoUnitEntries, EachWrittenValueReadsBack)
{
    const std::vector<TRow> rows = MemoRows();
    for (const TRow& write : rows) {
        if (write.Kind != u"write" || write.Mark == u"skip")
            continue;
        const auto read = std::find_if(rows.begin(), rows.end(), [&](const TRow& r) {
            return r.Kind == u"read" && r.Args == u"none" && r.Name == write.Name;
        });
        ASSERT_NE(read, rows.end()) << write.Name.toStdString();
        const QString script = RoundTrip(write, *read);
        ASSERT_FALSE(script.isEmpty()) << write.Name.toStdString();
        MemoScript s(kFixture);
        const QString out = s.Run(script.arg(write.Name));
        EXPECT_TRUE(!out.isEmpty() && !out.contains(u"False") && !out.contains(u'!'))
            << write.Name.toStdString() << ": " << out.toStdString();
    }
}

}  // namespace
