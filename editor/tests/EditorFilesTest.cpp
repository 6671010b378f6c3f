// Loading and saving through the editor, the editor state file beside a document, and
// snapshots of the view: what survives a round trip, what a failure leaves alone, and what
// a hostile or stale state file can and cannot do.

#include "SelectRig.h"

#include "editor/ecBookmarks.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecMarker.h"
#include "editor/ecMemoStateStorage.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecUserRanges.h"
#include "platform/ExceptionReport.h"
#include "platform/Font.h"
#include "platform/testing/FailingStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Twelve lines wider than the 50 columns of the rig's window, so both scroll positions
// have room to move.
QString WideText()
{
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QStringLiteral("line %1 ").arg(i, 2, 10, QLatin1Char('0')) + QString(70, QLatin1Char('a' + i));
    return lines.join(QStringLiteral("\r\n"));
}

// Catches what the standard exception report would show, for the life of a test.
struct ReportedErrors {
    QStringList messages;
    ExceptionReportHandler previous;
    ReportedErrors()
    {
        // The handler holds this object's address, so the object has to stay where it was built
        // until the destructor puts the former handler back.
        previous = SetExceptionReportHandler([this](const QString& m) { messages << m; });
    }
    ~ReportedErrors() { SetExceptionReportHandler(previous); }
};

QByteArray ReadAll(const QString& name)
{
    // A file that cannot be opened reads as empty, just like an empty one, so tests that care
    // whether a file exists ask QFileInfo or list the folder.
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    // A failed ASSERT leaves this helper alone, not the test that called it. The file is closed
    // when f is destroyed at the end, so callers can load it straight away.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Leaves out ssoAutoLoad and ssoAutoSave, since the tests that use this set call LoadStateFromFile
// and SaveStateToFile themselves.
constexpr TSaveStateOptions kAllState = TSaveStateOptions(ssoCaretPos | ssoSelection | ssoUserRanges | ssoWordWrap |
                                                          ssoNonPrinted | ssoDisableFolding | ssoScrollPos |
                                                          ssoMarkers | ssoBookmarks);

// Everything of an editor's view that the state file or a snapshot can carry.
struct View {
    // ViewOf fills these fields by position, so a new field has to take the same place in both.
    TCaretPos caret;
    TSyntSelectionMode mode;
    int selStart, selLength;
    QRect block;
    bool wordWrap, nonPrinted, disableFolding;
    int topLine, scrollX, scrollY;
    QStringList markers, userRanges;
    std::vector<int> bookmarks;
    std::vector<std::pair<int, int>> folds;  // first line, line count
    // Compares all fields, so a field added to the struct joins each comparison of views in the
    // tests below.
    friend bool operator==(const View&, const View&) = default;
};

View ViewOf(TSyntMemoCore& e)
{
    // A column block stands for the selection; the stream fields then hold nothing shown.
    const bool column = e.SelectMode() == msColumn;
    // The four empty braces stand for the lists that the loops below fill. In column mode the
    // selection offsets become 0, and outside it the block becomes an empty QRect, so leftovers of
    // the unused form cannot make two equal views differ.
    View v{e.CaretPos(), e.SelectMode(), column ? 0 : e.SelStart(), column ? 0 : e.SelLength(),
           column ? e.SelRect() : QRect(), e.WordWrap(),
           e.NonPrinted()->Visible(), e.DisableFolding(), e.TopLine(), e.ScrollPosX(), e.ScrollPosY(), {}, {}, {}, {}};
    for (const auto& m : e.Markers())
        v.markers << m->AsString();
    for (int i = 0; i < e.UserRanges()->Count(); ++i)
        v.userRanges << e.UserRanges()->Items(i)->AsString();
    // A slot without a bookmark reads -1, so the list has ten entries whatever is set, and a
    // bookmark at offset 0 is still told apart from none.
    for (int i = 0; i < 10; ++i)
        v.bookmarks.push_back(e.GetBookmark(i));
    for (int i = 0; i < e.Collapsed()->Count(); ++i)
        v.folds.emplace_back(e.Collapsed()->Ranges(i)->Line().Value(), e.Collapsed()->Ranges(i)->LineCount());
    return v;
}

// GoogleTest finds this function by argument-dependent lookup, so it must stay in View's namespace
// for failed comparisons to print as readable text.
void PrintTo(const View& v, std::ostream* os)
{
    *os << "caret(" << v.caret.X << "," << v.caret.Y << ") mode " << v.mode << " sel " << v.selStart << "+"
        << v.selLength << " block(" << v.block.left() << "," << v.block.top() << "," << v.block.right() << ","
        << v.block.bottom() << ") wrap " << v.wordWrap << " np " << v.nonPrinted << " nofold " << v.disableFolding
        << " top " << v.topLine << " x " << v.scrollX << " y " << v.scrollY << " markers "
        << v.markers.join(QLatin1Char('|')).toStdString() << " ranges " << v.userRanges.join(QLatin1Char('|')).toStdString()
        << " bookmarks";
    for (int b : v.bookmarks)
        *os << " " << b;
}

// An editor showing a view that differs from a fresh one in every part the state holds.
void ShapeView(SelectRig& rig)
{
    SelectCore& e = *rig.core;
    e.UserRanges()->AddRange(TextPos(10), TextPos(40), true, QStringLiteral("Note"), TLineBreakBound(ecUserRangeTypes::lbTop));
    e.UserRanges()->AddRange(TextPos(100), TextPos(180), false, QString(), TLineBreakBound());
    e.SetCaretPos(TCaretPos{3, 2});
    e.DropMarker(TCaretPos{5, 4});
    e.DropMarker(TCaretPos{1, 7});
    e.SetBookmark(0, 30);
    e.SetBookmark(3, 200);
    // Offset 0 is a real place for a bookmark, unlike the -1 of an unset slot, and it is the one
    // of the three that still fits the 25-character text used at the end of the snapshot tests.
    e.SetBookmark(9, 0);
    e.NonPrinted()->SetVisible(true);
    e.SetTopLine(4);
    e.SetScrollPosX(6);
    e.SetCaretPos(TCaretPos{9, 5});
    e.SetSelectionRange(170, 25, false);
    e.SetDisableFolding(true);
}

class TempFolder : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with an empty folder, which
    // QTemporaryDir removes with its contents when the test ends.
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace

// ---- loading and saving the text -------------------------------------------------------------

using EditorFiles = TempFolder;

TEST_F(EditorFiles, AutoLoadReadsTheStateBesideTheDocumentButNeverAStateFileAsItsOwn)
{
    WriteAll(Path("doc.txt"), "one\ntwo\nthree\n");
    // X is the column and Y the line, both counted from zero, so this state puts the caret two
    // characters into the line "two".
    WriteAll(Path("doc.esi"), "[Editor]\nCaretPosX=2\nCaretPosY=1\n");
    // A state file opened as a document: its own state name is itself, and its keys would
    // move the caret if it were read as state.
    WriteAll(Path("X.ESI"), "[Editor]\nCaretPosX=3\nCaretPosY=1\n");
    // A document without an extension gets .esi added to its whole name: plain goes with
    // plain.esi.
    WriteAll(Path("plain"), "one\ntwo\n");
    WriteAll(Path("plain.esi"), "[Editor]\nCaretPosX=1\nCaretPosY=1\n");

    SelectRig rig;
    rig->SetSaveState(ssoAutoLoad | ssoCaretPos);
    rig->LoadFromFile(Path("doc.txt"));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{2, 1}));
    rig->LoadFromFile(Path("X.ESI"));
    EXPECT_EQ(rig->Text(), QStringLiteral("[Editor]\nCaretPosX=3\nCaretPosY=1\n"));
    // Had the keys just loaded as text also been taken as state, the caret would stand at {3, 1}.
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 0}));
    rig->LoadFromFile(Path("plain"));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 1}));

    // The file doc.esi is still there and ssoCaretPos is still set, but without ssoAutoLoad the
    // load leaves the state unread and the caret at the start.
    rig->SetSaveState(ssoCaretPos);
    rig->LoadFromFile(Path("doc.txt"));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 0}));
}

TEST_F(EditorFiles, LoadStartsTheDocumentAfreshAndAFailedLoadKeepsEverything)
{
    SelectRig rig(WideText());
    ShapeView(rig);
    rig->CollapseLines(0, rig->Lines()->CaretToStr(TCaretPos{0, 2}));
    rig->InsertText(QStringLiteral("typed"));
    // Without these two preconditions the checks after the failed loads could pass on an editor
    // that had nothing to lose.
    ASSERT_TRUE(rig->Modified());
    ASSERT_TRUE(rig->CanUndo());
    const View before = ViewOf(*rig.core);
    const QString text = rig->Text();

    // Opening a pipe that has no writer would normally block, so the load has to refuse it by its
    // kind for the test to get past this name.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
    for (const QString& bad : {Path("missing.txt"), Path("fifo"), dir.path()}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_ANY_THROW(rig->LoadFromFile(bad));
        EXPECT_EQ(rig->Text(), text);
        EXPECT_TRUE(rig->Modified());
        EXPECT_TRUE(rig->CanUndo());
        EXPECT_EQ(ViewOf(*rig.core), before);
    }
    // The stream breaks at 4000 of its 5000 bytes, so the error can come after part of the text
    // was read; nothing of that part may reach the editor.
    TFailingStream broken(QByteArray(5000, 'z'));
    broken.FailReadAt = 4000;
    EXPECT_THROW(rig->LoadFromStream(broken), EReadError);
    EXPECT_EQ(ViewOf(*rig.core), before);
    EXPECT_TRUE(rig->CanUndo());

    WriteAll(Path("new.txt"), "fresh\ntext\n");
    // The rig still carries the shaped view and its undo step here, so the empty lists checked
    // below come from this load clearing them.
    rig->LoadFromFile(Path("new.txt"));
    EXPECT_EQ(rig->Text(), QStringLiteral("fresh\ntext\n"));
    EXPECT_FALSE(rig->Modified());
    EXPECT_FALSE(rig->CanUndo());
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 0}));
    EXPECT_TRUE(rig->Markers().empty());
    EXPECT_EQ(rig->Collapsed()->Count(), 0);
    EXPECT_EQ(rig->BookmarkObj()->Count(), 0);
    EXPECT_EQ(rig->UserRanges()->Count(), 0);
}

TEST_F(EditorFiles, AutoSaveWritesTheStateBesideTheDocumentExceptForAStateFile)
{
    struct Case {
        // A dot in a folder name is no extension, and nor is a leading dot: dir.d/file gives
        // dir.d/file.esi and .hidden gives .hidden.esi. X.ESI and y.Esi show that a state file is
        // recognised whatever the case of its extension.
        const char* document;
        const char* stateFile;  // empty: none may appear
    } cases[] = {
        {"a.txt", "a.esi"},
        {"README", "README.esi"},
        {"dir.d/file", "dir.d/file.esi"},
        {".hidden", ".hidden.esi"},
        {"X.ESI", ""},
        {"y.Esi", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // Each case in a folder of its own, so what appears there is what this save made.
        const QString folder = Path(QString::number(++n));
        // Creating dir.d creates the folder of the case on the way, so both exist before the save.
        QDir().mkpath(folder + QStringLiteral("/dir.d"));
        const QString document = folder + QLatin1Char('/') + QLatin1String(c.document);
        SelectRig rig(QStringLiteral("abc\r\ndef"));
        rig->SetSaveState(ssoAutoSave | ssoCaretPos);
        rig->SetCaretPos(TCaretPos{1, 1});
        rig->SaveToFile(document);
        EXPECT_EQ(ReadAll(document), QByteArray("abc\r\ndef"));
        // Without QDir::Hidden the listing would leave out .hidden and its state file. Subfolders
        // are not listed, so dir.d does not count as something the save made.
        const QStringList files = QDir(QFileInfo(document).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        if (*c.stateFile) {
            EXPECT_TRUE(ReadAll(folder + QLatin1Char('/') + QLatin1String(c.stateFile)).contains("CaretPosY=1"))
                << files.join(' ').toStdString();
        } else {
            // The full listing is compared, so a state file under an unexpected name fails the
            // case too.
            EXPECT_EQ(files, QStringList{QFileInfo(document).fileName()});
        }
    }
    SelectRig rig(QStringLiteral("abc"));
    // No save options are set on this rig, so the save writes the document alone.
    rig->SaveToFile(Path("quiet.txt"));
    EXPECT_FALSE(QFileInfo::exists(Path("quiet.esi")));
}

TEST_F(EditorFiles, SavingStripsTrailingBlanksOnlyAfterTheFileIsWritten)
{
    const QString text = QStringLiteral("one  \r\ntwo\t\r\nthree");
    SelectRig keep(text);
    keep->SetOptions(keep->Options() | soKeepTrailingBlanks);
    keep->SaveToFile(Path("keep.txt"));
    EXPECT_EQ(ReadAll(Path("keep.txt")), text.toUtf8());

    // A text saved as it was loaded keeps its blanks: nothing of it was edited.
    SelectRig unchanged(text);
    unchanged->SaveToFile(Path("unchanged.txt"));
    EXPECT_EQ(ReadAll(Path("unchanged.txt")), text.toUtf8());

    for (bool undoAfterSave : {false, true}) {
        SCOPED_TRACE(undoAfterSave);
        SelectRig rig(text);
        rig->InsertText(QStringLiteral("x"));
        if (undoAfterSave)
            rig->SetOptions(rig->Options() | soUndoAfterSave);
        const QString edited = rig->Text();
        rig->SaveToFile(Path("strip.txt"));
        // File and editor are compared after the save, so stripping one without the other fails
        // here.
        EXPECT_EQ(QString::fromUtf8(ReadAll(Path("strip.txt"))), rig->Text());
        EXPECT_FALSE(rig->Text().contains(QStringLiteral("  \r\n")));
        // The lines the user did not touch go back as they were, blanks and all.
        EXPECT_TRUE(rig->Text().contains(QStringLiteral("two\t\r\n")));
        EXPECT_FALSE(rig->Modified());
        EXPECT_EQ(rig->CanUndo(), undoAfterSave);
        if (undoAfterSave) {
            // The dropped blanks come back with the user's last step in one undo: an undo
            // that only restored invisible blanks would look like one that did nothing.
            rig->Undo();
            // One undo goes all the way back to the text before the x. Stopping at the edited text
            // with its blanks would mean that the strip had become a step of its own.
            EXPECT_EQ(rig->Text(), text);
            EXPECT_NE(rig->Text(), edited);
        }
    }

    // Blanks the host does not let go stay in the editor: the file went without them, so
    // the text still counts as changed.
    SelectRig vetoed(text);
    vetoed->InsertText(QStringLiteral("x"));
    // Both hooks refuse, so the deletion of the blanks fails whichever of them is asked.
    vetoed->OnBeforeDelete = [](TSyntMemoCore*, int&, int&, bool& Accept) { Accept = false; };
    vetoed->OnCanDelete = [](TSyntMemoCore*, int, int, bool& Allow) { Allow = false; };
    vetoed->SaveToFile(Path("veto.txt"));
    EXPECT_EQ(vetoed->Text(), QStringLiteral("x") + text);
    EXPECT_FALSE(ReadAll(Path("veto.txt")).contains("one  "));
    EXPECT_TRUE(vetoed->Modified());
}

TEST_F(EditorFiles, ASaveStripsOnlyTheLinesChangedSinceTheLastSave)
{
    // A line's blanks go only in the save that follows its edit: lines typed, pasted or
    // changed since then, never the rest of the file.
    SelectRig rig(QStringLiteral("keep  \nedit\nalso kept\t\nlast"));
    rig->SetCaretPos(TCaretPos{4, 1});
    // "edit" plus "ed  " makes "edited  ", and its two blanks are new, so the first save has to
    // drop them.
    rig->InsertText(QStringLiteral("ed  "));
    rig->SetCaretPos(TCaretPos{4, 3});
    rig->InsertText(QStringLiteral("\npasted  \nlines \t"));
    rig->SaveToFile(Path("first.txt"));
    EXPECT_EQ(ReadAll(Path("first.txt")), QByteArray("keep  \nedited\nalso kept\t\nlast\npasted\nlines"));

    // After that save the stripped lines count as saved; a new edit strips its own line only.
    rig->SetCaretPos(TCaretPos{9, 2});
    // Column 9 is right after "also kept" and before its tab. The edit puts this line under the
    // next save, which writes "also kept!" without the tab that the first save had left in place.
    rig->InsertText(QStringLiteral("!"));
    rig->SetCaretPos(TCaretPos{0, 3});
    // Blanks at the start of a line are not trailing, so "  last" keeps them although the line was
    // edited.
    rig->InsertText(QStringLiteral("  "));
    rig->SaveToFile(Path("second.txt"));
    EXPECT_EQ(ReadAll(Path("second.txt")), QByteArray("keep  \nedited\nalso kept!\n  last\npasted\nlines"));
}

TEST_F(EditorFiles, AFailedSaveLeavesTextUndoModifiedAndTheFileAsTheyWere)
{
    WriteAll(Path("doc.txt"), "old contents");
    // The Polish letters fit code page 1250 but the Japanese ones do not, so the conversion fails
    // on the second line. The trailing blanks give the save something to strip, which would show
    // in the text comparison if it were done before the write succeeds.
    SelectRig rig(QStringLiteral("Zażółć  \r\n日本  "));
    rig->InsertText(QStringLiteral("x"));
    rig->SetSaveState(ssoAutoSave | ssoCaretPos);
    // A coding that cannot hold the text refuses before a byte is written.
    rig->Lines()->TextCoding = tcAnsi;
    rig->Lines()->CodePage = 1250;
    const QString text = rig->Text();
    // Counting the steps catches an undo list that still works but has gained or lost an entry.
    const int undoDepth = int(rig->Lines()->UndoList().size());
    for (const QString& target : {Path("doc.txt"), Path("no/such/folder/doc.txt")}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_ANY_THROW(rig->SaveToFile(target));
        EXPECT_EQ(rig->Text(), text);
        EXPECT_TRUE(rig->Modified());
        EXPECT_EQ(int(rig->Lines()->UndoList().size()), undoDepth);
    }
    EXPECT_EQ(ReadAll(Path("doc.txt")), QByteArray("old contents"));
    // Automatic saving of the state is on, yet it must not run for a document that was not
    // written.
    EXPECT_FALSE(QFileInfo::exists(Path("doc.esi")));
}

// ---- the state file -------------------------------------------------------------------------

using EditorState = TempFolder;

// Each member alone carries its own part of the view into a second editor holding the same
// text, and nothing else.
TEST_F(EditorState, EverySaveStateMemberRoundTripsThroughAFile)
{
    // The take function copies the fields of one option from the source's view into the view the
    // target had before loading. Comparing whole views then checks two things at once: the part
    // arrived, and nothing else moved.
    struct Member {
        TSaveStateOption option;
        std::function<void(View& expected, const View& from)> take;
    } members[] = {
        {ssoCaretPos, [](View& x, const View& f) { x.caret = f.caret; }},
        {ssoSelection,
         [](View& x, const View& f) {
             x.mode = f.mode;
             x.selStart = f.selStart;
             x.selLength = f.selLength;
         }},
        {ssoUserRanges, [](View& x, const View& f) { x.userRanges = f.userRanges; }},
        {ssoWordWrap, [](View& x, const View& f) { x.wordWrap = f.wordWrap; }},
        {ssoNonPrinted, [](View& x, const View& f) { x.nonPrinted = f.nonPrinted; }},
        {ssoDisableFolding, [](View& x, const View& f) { x.disableFolding = f.disableFolding; }},
        {ssoScrollPos,
         [](View& x, const View& f) {
             x.topLine = f.topLine;
             x.scrollX = f.scrollX;
             x.scrollY = f.scrollY;
         }},
        {ssoMarkers, [](View& x, const View& f) { x.markers = f.markers; }},
        {ssoBookmarks, [](View& x, const View& f) { x.bookmarks = f.bookmarks; }},
    };
    SelectRig source(WideText());
    ShapeView(source);
    source->SetSelectMode(msLine);
    source->SetSelectionRange(160, 81, false);
    const View from = ViewOf(*source.core);

    for (const Member& m : members) {
        SCOPED_TRACE(m.option);
        // Each option has a file of its own, so a load cannot find keys written in an earlier turn
        // of the loop.
        const QString file = Path(QStringLiteral("m%1.esi").arg(int(m.option)));
        source->SetSaveState(m.option);
        source->SaveStateToFile(file);
        SelectRig target(WideText());
        target->SetSaveState(m.option);
        // Has to be taken before the load, as the baseline for everything the option should leave
        // alone.
        View expected = ViewOf(*target.core);
        m.take(expected, from);
        target->LoadStateFromFile(file);
        // The caret takes an empty selection along to where it lands.
        if (m.option == ssoCaretPos)
            expected.selStart = target->Lines()->CaretToStr(target->CaretPos());
        EXPECT_EQ(ViewOf(*target.core), expected);
    }

    // All at once, in column mode and with wrapped lines scrolled to a row inside a line.
    source->SetOptions(source->Options() | soEnableBlockSel);
    // A QRect made from two points includes both, so right() is 9 and bottom() is 6.
    source->SetSelRect(QRect(QPoint(4, 3), QPoint(9, 6)));
    source->SetWordWrap(true);
    // Lines count one row until they are laid out, as they are once painted.
    source->CalcLineCount(true);
    source->SetScrollPosY(7);
    // The scroll position counts rows and the top line counts lines. They differ here because
    // wrapped lines above take more than one row; without this check the test could pass without
    // covering that case.
    ASSERT_GT(source->ScrollPosY(), source->TopLine());
    source->SetSaveState(kAllState);
    source->SaveStateToFile(Path("all.esi"));
    SelectRig target(WideText());
    // The target has to allow blocks too, or it would ignore the saved column selection, as the
    // next test shows.
    target->SetOptions(target->Options() | soEnableBlockSel);
    target->SetSaveState(kAllState);
    target->LoadStateFromFile(Path("all.esi"));
    EXPECT_EQ(ViewOf(*target.core), ViewOf(*source.core));
}

TEST_F(EditorState, AColumnBlockComesBackOnlyWhereBlocksAreAllowed)
{
    SelectRig source(WideText());
    source->SetOptions(source->Options() | soEnableBlockSel);
    source->SetSelRect(QRect(QPoint(2, 1), QPoint(8, 4)));
    source->SetSaveState(ssoSelection);
    source->SaveStateToFile(Path("block.esi"));
    // A block is stored without a stream offset, so an editor that does not allow blocks finds
    // nothing to turn into an ordinary selection.
    EXPECT_FALSE(ReadAll(Path("block.esi")).contains("SelStart"));

    SelectRig plain(WideText());
    // The conversion to the set type comes before the complement, so that the mask covers the
    // whole set and clears this one option.
    plain->SetOptions(plain->Options() & ~TSyntaxMemoOptions(soEnableBlockSel));
    plain->SetSaveState(ssoSelection);
    // An existing selection is needed to show that the ignored block neither clears it nor changes
    // the selection mode.
    plain->SetSelectionRange(5, 7, false);
    const View before = ViewOf(*plain.core);
    plain->LoadStateFromFile(Path("block.esi"));
    EXPECT_EQ(ViewOf(*plain.core), before);

    SelectRig blocks(WideText());
    blocks->SetOptions(blocks->Options() | soEnableBlockSel);
    blocks->SetSaveState(ssoSelection);
    blocks->LoadStateFromFile(Path("block.esi"));
    EXPECT_EQ(blocks->SelectMode(), msColumn);
    EXPECT_EQ(blocks->SelRect(), QRect(QPoint(2, 1), QPoint(8, 4)));
}

TEST_F(EditorState, ValuesThatDoNotFitTheTextAreBroughtInsideOrDropped)
{
    WriteAll(Path("bad.esi"),
             "[Editor]\nCaretPosX=-5\nCaretPosY=999\nSelectMode=1\nSelStart=1000000000\nSelLength=7\n"
             "TopLine=100000\nScrollPosX=1000000000\nWordWrap=banana\n"
             "[Markers]\n0=x;y\n1=20;3;0;0;0\n2=999999;0;0;0;0\n3=5;0;500;0;0\n5=7;7;0;0;0\n"
             "[Bookmarks]\nBookmark0=12\nBookmark3=-7\nBookmark4=1000000000\nBookmark5=\n"
             "[USER_RANGES]\n0=5;15;0;\"\";0;0\n1=50;999999;0;\"\";0;0\n2=30;10;0;\"\";0;0\n");
    SelectRig rig(WideText());
    const int length = rig->TextLength();
    // Bookmarks 3 and 5 are set beforehand to show that a bad or empty value in the file clears
    // the slot and does not leave the old bookmark standing.
    rig->SetBookmark(3, 40);
    rig->SetBookmark(5, 41);
    rig->SetSaveState(kAllState);
    ReportedErrors errors;
    rig->LoadStateFromFile(Path("bad.esi"));
    // Values that do not fit are handled quietly; a report is made for a file that is refused as a
    // whole, as a later test checks.
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();

    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 11}));
    EXPECT_EQ(rig->SelStart(), length);
    EXPECT_EQ(rig->SelLength(), 0);
    EXPECT_EQ(rig->TopLine(), 11);
    // 78 is the width of a line of WideText, so the huge value must not scroll beyond the text.
    EXPECT_LE(rig->ScrollPosX(), 78);
    EXPECT_FALSE(rig->WordWrap());
    ASSERT_EQ(rig->Markers().size(), 1u);
    EXPECT_EQ(rig->Markers()[0]->AsString(), QStringLiteral("20;3;0;0;0"));
    EXPECT_EQ(rig->GetBookmark(0), 12);
    for (int dropped : {3, 4, 5})
        EXPECT_EQ(rig->GetBookmark(dropped), -1) << dropped;
    ASSERT_EQ(rig->UserRanges()->Count(), 1);
    EXPECT_EQ(rig->UserRanges()->Items(0)->StartPos().Value(), 5);
}

TEST_F(EditorState, MissingSectionsAndAMissingFileLeaveTheViewButBookmarksGo)
{
    SelectRig rig(WideText());
    ShapeView(rig);
    rig->SetSaveState(kAllState);
    View expected = ViewOf(*rig.core);
    ReportedErrors errors;
    // A missing file changes nothing, bookmarks included, and is not reported as an error.
    rig->LoadStateFromFile(Path("nothing-here.esi"));
    EXPECT_EQ(ViewOf(*rig.core), expected);

    WriteAll(Path("empty.esi"), "; nothing but a comment\n");
    rig->LoadStateFromFile(Path("empty.esi"));
    // The file exists but has no sections, and that empties three lists: bookmarks, markers and
    // user ranges. Caret, selection, scroll position and switches keep their values, as no key
    // names a new one.
    expected.bookmarks.assign(10, -1);
    expected.markers.clear();
    expected.userRanges.clear();
    EXPECT_EQ(ViewOf(*rig.core), expected);
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(EditorState, WhatIsNoRegularFileAtTheNameIsRefusedAndReported)
{
    SelectRig rig(WideText());
    ShapeView(rig);
    rig->SetSaveState(kAllState);
    const View before = ViewOf(*rig.core);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.esi")).constData(), 0600), 0);
    QDir(dir.path()).mkdir(QStringLiteral("folder.esi"));
    QFile big(Path("big.esi"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("[Editor]\nCaretPosY=1\n");
    big.resize(2 * 1024 * 1024);
    big.close();

    for (const char* name : {"fifo.esi", "folder.esi", "big.esi"}) {
        SCOPED_TRACE(name);
        // A new collector for each name means that exactly one message has to come from each load.
        ReportedErrors errors;
        rig->LoadStateFromFile(Path(name));
        EXPECT_EQ(ViewOf(*rig.core), before);
        EXPECT_EQ(errors.messages.size(), 1);
    }
    for (const char* name : {"fifo.esi", "folder.esi", "no/such/folder/x.esi"}) {
        SCOPED_TRACE(name);
        ReportedErrors errors;
        // The failure has to arrive through the report handler; an exception leaving this call
        // would end the test.
        rig->SaveStateToFile(Path(name));
        EXPECT_EQ(errors.messages.size(), 1);
    }
    struct stat st {};
    // lstat looks at the name itself and does not follow links. It shows that the failed save left
    // the pipe in place and did not put a regular file there.
    ASSERT_EQ(::lstat(QFile::encodeName(Path("fifo.esi")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(Path("folder.esi")).isDir());
}

TEST_F(EditorState, APlantedLinkIsReplacedNeverWrittenThroughNorCopied)
{
    const QByteArray secret = "[Private]\nkey=do not copy me\n";
    WriteAll(Path("victim.ini"), secret);
    // The link sits at the very name where the automatic save puts the state of doc.txt.
    ASSERT_TRUE(QFile::link(Path("victim.ini"), Path("doc.esi")));
    SelectRig rig(WideText());
    rig->SetSaveState(ssoAutoSave | ssoCaretPos);
    rig->SetCaretPos(TCaretPos{4, 2});
    rig->SaveToFile(Path("doc.txt"));

    EXPECT_EQ(ReadAll(Path("victim.ini")), secret);
    // The name now stands for a file of its own, so the save replaced the link and left its target
    // alone.
    EXPECT_FALSE(QFileInfo(Path("doc.esi")).isSymLink());
    const QByteArray state = ReadAll(Path("doc.esi"));
    EXPECT_TRUE(state.contains("CaretPosX=4"));
    // The sections of a regular state file are carried over, as the end of this test shows; those
    // reached through a link are not.
    EXPECT_FALSE(state.contains("do not copy me"));

    // Other sections of a real state file are kept.
    WriteAll(Path("shared.esi"), "[Window]\nLeft=10\n[Editor]\nCaretPosX=0\n");
    rig->SaveStateToFile(Path("shared.esi"));
    // The Editor section is updated where it stands: X changes from 0 to 4, Y is added, and a
    // blank line now separates the two sections.
    EXPECT_EQ(ReadAll(Path("shared.esi")), QByteArray("[Window]\nLeft=10\n\n[Editor]\nCaretPosX=4\nCaretPosY=2\n"));
}

// ---- snapshots of the view ------------------------------------------------------------------

TEST(StateStorage, ASnapshotPutIntoASecondEditorWithTheSameTextShowsTheSameView)
{
    SelectRig source(WideText());
    ShapeView(source);
    // ShapeView switched folding off, so it is switched on again before the fold is made.
    source->SetDisableFolding(false);
    source->CollapseLines(source->Lines()->CaretToStr(TCaretPos{0, 8}), source->Lines()->CaretToStr(TCaretPos{3, 10}));
    // View has no field for the replace mode, so it is checked by itself after the copy.
    source->SetReplaceMode(true);
    source->SetWordWrap(true);
    source->CalcLineCount(true);
    source->SetScrollPosY(8);
    ASSERT_GT(source->ScrollPosY(), source->TopLine());
    source->SetSelectionRange(20, 9, false);
    TecMemoStateStorage storage;
    storage.Assign(source.core.get());

    SelectRig target(WideText());
    // Non-printing characters are no part of a snapshot.
    target->NonPrinted()->SetVisible(true);
    storage.AssignTo(target.core.get());
    EXPECT_EQ(ViewOf(*target.core), ViewOf(*source.core));
    EXPECT_TRUE(target->ReplaceMode());
    EXPECT_TRUE(target->Modified() == source->Modified());

    // A second storage copies all but the markers and the folding switch.
    TecMemoStateStorage other;
    // The two storages get opposite values, so a switch that was copied after all would show.
    other.SetDisableFolding(true);
    storage.SetDisableFolding(false);
    other.Assign(&storage);
    EXPECT_TRUE(other.DisableFolding());
    EXPECT_TRUE(other.Markers().empty());
    EXPECT_EQ(other.CaretPos(), storage.CaretPos());
    // This is the fold made above; the three bookmarks on the next line are those of ShapeView.
    EXPECT_EQ(other.ColRanges()->Count(), 1);
    EXPECT_EQ(other.Bookmarks()->Count(), 3);
    TFont font;
    // A font has nothing to take from a storage, and Assign between such unrelated types has to
    // throw and not pass in silence.
    EXPECT_ANY_THROW(font.Assign(&storage));
}

TEST(StateStorage, ASnapshotPutIntoAShorterTextKeepsOnlyWhatFits)
{
    SelectRig source(WideText());
    ShapeView(source);
    source->SetDisableFolding(false);
    source->CollapseLines(source->Lines()->CaretToStr(TCaretPos{0, 8}), source->Lines()->CaretToStr(TCaretPos{3, 10}));
    source->SetCaretPos(TCaretPos{40, 11});
    source->SetSelectionRange(500, 100, false);
    TecMemoStateStorage storage;
    storage.Assign(source.core.get());

    // Three lines of 5, 11 and 5 characters with two line ends make 25. The caret at {40, 11}
    // therefore comes down to the end of the last line, {5, 2}, and the selection from 500 has to
    // end at 25.
    SelectRig target(QStringLiteral("short\r\nsecond line\r\nthird"));
    storage.AssignTo(target.core.get());
    EXPECT_EQ(target->CaretPos(), (TCaretPos{5, 2}));
    EXPECT_EQ(target->SelStart() + target->SelLength(), target->TextLength());
    EXPECT_EQ(target->Collapsed()->Count(), 0);
    // The bookmarks at offsets 30 and 200 lie past the 25 characters and are dropped; the one at
    // offset 0 stays.
    EXPECT_EQ(target->GetBookmark(0), -1);
    EXPECT_EQ(target->GetBookmark(9), 0);
    EXPECT_EQ(target->GetBookmark(3), -1);
    // The first range, 10 to 40, starts inside the text but ends outside it, and is dropped whole,
    // not cut short.
    EXPECT_EQ(target->UserRanges()->Count(), 0);
    EXPECT_TRUE(target->Markers().empty());
    EXPECT_LE(target->TopLine(), 2);
}
