// The search highlights, linked editing, the multi-selection and selecting around the caret
// in a shown document window. In the texts "|" is the caret and ‹…› the selection.

#include "document/HighlightMarkers.h"
#include "document/Okno.h"
#include "document/tests/MarkedDocumentRig.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

namespace {

class MultiRig : public MarkedDocumentRig {
protected:
    // The highlighted texts in list order.
    static QStringList highlights(TfOkno* okno)
    {
        QStringList out;
        for (const auto& r : okno->MultiSelection().MemSearchSel)
            out << text(okno).mid(r.fStart, r.fLength);
        return out;
    }

    static void alt(TfOkno* okno) { QTest::keyClick(okno->Edytor, Qt::Key_Alt, Qt::AltModifier); }
    static void typeChars(TfOkno* okno, const QString& S)
    {
        for (QChar c : S)
            QTest::sendKeyEvent(QTest::Click, okno->Edytor, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
};

TEST_F(MultiRig, SearchHighlightsFollowTheSelection)
{
    struct Row {
        const char16_t* text;
        int count;
    };
    static const Row rows[] = {
        {u"‹a› ab a", 0},                          // one character
        {u"‹  › x  y", 0},                         // blanks only
        {u"‹ab\ncd› ab\ncd", 0},                   // two lines
        {u"‹Kot› kot KOT kotek Kotwica", 3},      // a whole word: whole words, any case
        {u"x‹ot› kot kotek", 3},                  // part of a word: inside other words
        {u"‹zażółć› ZAŻÓŁĆ zażółćże", 2},         // letters beyond ASCII are letters
        {u"x ‹ab› ab_ ab", 2},                    // "_" is a word character
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.text).toStdString());
        TfOkno* okno = document(QStringLiteral("a.js"), QString::fromUtf16(row.text));
        const int start = okno->SelStart();
        alt(okno);
        EXPECT_EQ(okno->SearchSelCount(), row.count);
        // The selection is where it was.
        EXPECT_EQ(okno->SelStart(), start);
        okno->close();
    }
    const QString fifty(50, u'x');
    TfOkno* okno = document(QStringLiteral("b.js"), u'‹' + fifty + u'›' + u' ' + fifty);
    alt(okno);
    EXPECT_EQ(okno->SearchSelCount(), 0);
}

TEST_F(MultiRig, SearchHighlightsStayInTheMarkedAreaAndAltToggles)
{
    TfOkno* okno = document(QStringLiteral("a.js"), QStringLiteral("‹ab› ab ab ab"));
    okno->MultiSelection().ObszarStartValue = 3;
    okno->MultiSelection().ObszarEndValue = 8;
    alt(okno);
    EXPECT_EQ(okno->SearchSelCount(), 2);
    EXPECT_EQ(okno->MultiSelection().MemSearchSel.front().fStart, 3);
    alt(okno);
    EXPECT_EQ(okno->SearchSelCount(), 0);
}

TEST_F(MultiRig, LinkedEditingRepeatsTypingAndOneUndoTakesItBack)
{
    TfOkno* okno = document(QStringLiteral("a.js"), QStringLiteral("‹foo› = foo + foo;"));
    alt(okno);
    ASSERT_EQ(okno->SearchSelCount(), 3);
    okno->MultiSelection().mnMultiReplaceClick();
    EXPECT_TRUE(okno->SystemAutoReplace());
    okno->Edytor->Core()->SetCaretStrPos(15);  // the end of the last "foo"
    typeChars(okno, QStringLiteral("x"));
    EXPECT_EQ(text(okno), QStringLiteral("foox = foox + foox;"));
    EXPECT_EQ(highlights(okno), QStringList({"foox", "foox", "foox"}));
    EXPECT_EQ(okno->CaretStrPos(), 18);
    // Deleting in one range deletes in all.
    QTest::keyClick(okno->Edytor, Qt::Key_Backspace);
    EXPECT_EQ(text(okno), QStringLiteral("foo = foo + foo;"));
    typeChars(okno, QStringLiteral("y"));
    ASSERT_EQ(text(okno), QStringLiteral("fooy = fooy + fooy;"));
    // One undo takes the whole replay back, and leaves no range behind.
    okno->Edytor->Core()->Undo();
    EXPECT_EQ(text(okno), QStringLiteral("foo = foo + foo;"));
    EXPECT_EQ(okno->SearchSelCount(), 0);
    EXPECT_FALSE(okno->SystemAutoReplace());
}

TEST_F(MultiRig, LinkedEditingEndsOutsideTheRangesAndWhenTheyEmpty)
{
    TfOkno* okno = document(QStringLiteral("a.js"), QStringLiteral("‹ab› ab ab."));
    alt(okno);
    okno->MultiSelection().mnMultiReplaceClick();
    okno->Edytor->Core()->SetCaretStrPos(11);
    typeChars(okno, QStringLiteral("z"));
    EXPECT_EQ(text(okno), QStringLiteral("ab ab ab.z"));
    EXPECT_EQ(okno->SearchSelCount(), 0);
    EXPECT_FALSE(okno->SystemAutoReplace());

    TfOkno* second = document(QStringLiteral("b.js"), QStringLiteral("‹ab› ab ab."));
    alt(second);
    second->MultiSelection().mnMultiReplaceClick();
    second->Edytor->Core()->SetCaretStrPos(2);
    QTest::keyClick(second->Edytor, Qt::Key_Backspace);
    QTest::keyClick(second->Edytor, Qt::Key_Backspace);
    EXPECT_EQ(text(second), QStringLiteral("  ."));
    EXPECT_EQ(second->SearchSelCount(), 0);
}

TEST_F(MultiRig, MultiSelectionTakesTypingDeleteSnippetsAndPaste)
{
    // Three words Ctrl-selected, one letter typed: three linked letters.
    TfOkno* okno = document(QStringLiteral("a.js"), QStringLiteral("one two ‹three›"));
    okno->MultiSelection().AddMultiSelectSel(0, 3);
    okno->MultiSelection().AddMultiSelectSel(4, 3);
    typeChars(okno, QStringLiteral("q"));
    EXPECT_EQ(text(okno), QStringLiteral("q q q"));
    EXPECT_EQ(highlights(okno), QStringList({"q", "q", "q"}));
    EXPECT_TRUE(okno->SystemAutoReplace());
    EXPECT_EQ(okno->CaretStrPos(), 5);
    EXPECT_TRUE(okno->MultiSelection().MultiSelectSel.empty());

    TfOkno* del = document(QStringLiteral("b.js"), QStringLiteral("one two ‹three›"));
    del->MultiSelection().AddMultiSelectSel(0, 3);
    del->MultiSelection().AddMultiSelectSel(4, 3);
    QTest::keyClick(del->Edytor, Qt::Key_Delete);
    EXPECT_EQ(text(del), QStringLiteral("  "));
    EXPECT_EQ(del->SearchSelCount(), 0);
    EXPECT_FALSE(del->SystemAutoReplace());

    TfOkno* snippet = document(QStringLiteral("c.js"), QStringLiteral("‹word› rest"));
    snippet->ApplyMultiSelectSel(QStringLiteral("<b>#_#</B>"));
    EXPECT_EQ(text(snippet), QStringLiteral("<b>word</B> rest"));
    EXPECT_EQ(snippet->CaretStrPos(), 7);
    TfOkno* caret = document(QStringLiteral("d.js"), QStringLiteral("‹word› rest"));
    caret->ApplyMultiSelectSel(QStringLiteral("<a href=\"#|#\">#SEL#</a>"));
    EXPECT_EQ(text(caret), QStringLiteral("<a href=\"\">word</a> rest"));
    EXPECT_EQ(caret->CaretStrPos(), 9);

    TfOkno* paste = document(QStringLiteral("e.js"), QStringLiteral("aa bb ‹cc›"));
    paste->MultiSelection().AddMultiSelectSel(0, 2);
    // The editor's paste hands the clipboard text to the hook (the offscreen platform has no
    // clipboard); the hook takes it, so the editor pastes nothing itself.
    QString clip = QStringLiteral("XY");
    paste->Edytor->Core()->OnPasteFromClipboard(paste->Edytor->Core(), clip);
    EXPECT_TRUE(clip.isEmpty());
    EXPECT_EQ(text(paste), QStringLiteral("XY bb XY"));
    typeChars(paste, QStringLiteral("Z"));
    EXPECT_EQ(text(paste), QStringLiteral("XYZ bb XYZ"));
}

TEST_F(MultiRig, OpeningAndSavingClearTheLists)
{
    TfOkno* okno = document(QStringLiteral("a.js"), QStringLiteral("‹ab› ab ab"));
    alt(okno);
    okno->MultiSelection().AddMultiSelectSel(3, 2);
    ASSERT_EQ(okno->SearchSelCount(), 3);
    ASSERT_TRUE(okno->SaveFile(okno->FileName()));
    EXPECT_EQ(okno->SearchSelCount(), 0);
    EXPECT_TRUE(okno->MultiSelection().MultiSelectSel.empty());
    okno->Edytor->Core()->SetSelection(0, 2, true);
    alt(okno);
    ASSERT_GT(okno->SearchSelCount(), 0);
    okno->OpenFile(file(QStringLiteral("b.js"), QByteArray("ab ab")));
    EXPECT_EQ(okno->SearchSelCount(), 0);
    EXPECT_FALSE(okno->SystemAutoReplace());
}

TEST_F(MultiRig, SelectAroundTheCaretInTheWindow)
{
    struct Row {
        int kind;
        const char16_t* text;
        const char16_t* selected;
    };
    static const Row rows[] = {
        {0, u"a\nbc|d\ne", u"bcd\n"},
        {1, u"x wo|rd y", u"word"},
        {2, u"A. Be|ta gamma! C", u"Beta gamma"},
        {3, u"<p cla|ss=\"x\">t</p>", u"<p class=\"x\">"},
        {4, u"<u|l><li><ul></ul></li></ul>", u"<ul><li><ul></ul></li></ul>"},
        {5, u"f(a, |b)", u"(a, b)"},
        {5, u"|", u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.text).toStdString());
        TfOkno* okno = document(QStringLiteral("s.txt"), QString::fromUtf16(row.text));
        okno->Select(row.kind);
        EXPECT_EQ(okno->Edytor->Core()->SelText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  QString::fromUtf16(row.selected));
        okno->close();
    }
}

TEST_F(MultiRig, IncSearchStatusShowsTheSearchedText)
{
    TfOkno* okno = document(QStringLiteral("a.js"), QStringLiteral("|alpha beta"));
    host->Log.clear();
    TSyntMemoCore* core = okno->Edytor->Core();
    core->IncSearchStart(0);
    core->SetIncSearchStr(QStringLiteral("be"));
    core->IncSearchStop();
    EXPECT_TRUE(host->Log.contains(QStringLiteral("ShowStatusMessage(Szukanie: be)")));
    EXPECT_TRUE(host->Log.contains(QStringLiteral("ShowStatusMessage()")));
}

TEST_F(MultiRig, SearchHighlightsClaimTheAltPressBeforeAMenuBarCanTakeIt)
{
    auto claimed = [](TfOkno* okno) {
        QKeyEvent event(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
        event.ignore();
        QApplication::sendEvent(okno->Edytor, &event);
        return event.isAccepted();
    };
    TfOkno* okno = document(QStringLiteral("a.js"), QStringLiteral("‹alpha› alpha"));
    EXPECT_TRUE(claimed(okno));
    // Alt with Ctrl is no press of Alt alone.
    QKeyEvent both(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier | Qt::ControlModifier);
    both.ignore();
    QApplication::sendEvent(okno->Edytor, &both);
    EXPECT_FALSE(both.isAccepted());
    // A text without a marked-block style has no highlights for Alt: the press stays free.
    TfOkno* plain = document(QStringLiteral("a.txt"), QStringLiteral("‹alpha› alpha"));
    EXPECT_FALSE(claimed(plain));
}

TEST_F(MultiRig, IncSearchTakesTheFindDialogsDirectionAndCaseAndGivesItsTextBack)
{
    TfOkno* okno = document(QStringLiteral("a.js"), QStringLiteral("alpha Beta beta|"));
    TSyntMemoCore* core = okno->Edytor->Core();
    // Without a find dialog the editor keeps its own way of searching.
    core->IncSearchStart(core->CaretStrPos());
    EXPECT_FALSE(core->IncSearchBack());
    EXPECT_TRUE(core->IncSearchIgnoreCase());
    core->IncSearchStop();

    host->HasFindDialog = true;
    host->FindBackward = true;
    host->FindCaseSensitive = true;
    host->FindDialogText = QStringLiteral("dawny");
    core->IncSearchStart(core->CaretStrPos());
    EXPECT_TRUE(core->IncSearchBack());
    EXPECT_FALSE(core->IncSearchIgnoreCase());
    // Starting does not wipe the dialog's text; what is typed goes there.
    EXPECT_EQ(host->FindDialogText, QStringLiteral("dawny"));
    core->SetIncSearchStr(QStringLiteral("Be"));
    EXPECT_EQ(host->FindDialogText, QStringLiteral("Be"));
    // Backwards and with case: the capital "Beta", not the nearer "beta".
    EXPECT_TRUE(core->IncSearching());
    EXPECT_EQ(core->CaretStrPos(), 6);
    core->IncSearchStop();
    EXPECT_EQ(host->FindDialogText, QStringLiteral("Be"));
}

TEST(SearchHighlightMarkers, SpansFollowTheLinesWithHalvesToEven)
{
    // 10 lines on a bar of 140 pixels: 10 pixels a line between the free ends.
    const std::vector<MarkerLines> ranges = {{0, 0}, {4, 6}, {9, 9}};
    EXPECT_EQ(HighlightMarkerSpans(ranges, 10, 140),
              (std::vector<MarkerSpan>{{20, 30}, {60, 80}, {110, 120}}));
    // 1/4 of 2 pixels is 0.5 and 3/4 is 1.5: to the even neighbours 0 and 2.
    EXPECT_EQ(HighlightMarkerSpans({{1, 3}}, 4, 42), (std::vector<MarkerSpan>{{20, 22}}));
    EXPECT_TRUE(HighlightMarkerSpans({{0, 0}}, 0, 100).empty());
}

TEST_F(MultiRig, SearchHighlightMarkersArePaintedOnTheScrollBar)
{
    QString many;
    for (int i = 0; i < 200; ++i)
        many += i == 100 ? QStringLiteral("ab cd\n") : QStringLiteral("xx\n");
    TfOkno* okno = document(QStringLiteral("a.js"), QStringLiteral("‹ab›\n") + many);
    alt(okno);
    ASSERT_EQ(okno->SearchSelCount(), 2);
    QScrollBar* bar = okno->scrollRight;
    ASSERT_TRUE(bar->isVisible());
    const QImage image = bar->grab().toImage();
    const QColor yellow(255, 255, 28);
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += image.pixelColor(image.width() / 2, y) == yellow;
    EXPECT_GT(rows, 0);
}

// Counts the paints of one widget.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The page's bar is placed after every key. A line more among twenty thousand moves no
// pixel of its handle, and the bar stays as painted; the highlights' markers stand where their
// lines lie among all the lines, so with markers on it the same step repaints it.
TEST_F(MultiRig, PageBarRepaintsForALineMoreOnlyWhenItCarriesMarkers)
{
    QString many;
    for (int i = 0; i < 20000; ++i)
        many += QStringLiteral("xx\n");
    const QString text = QStringLiteral("‹ab›\nab\n") + many;
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "with markers" : "without markers");
        TfOkno* okno = document(marked ? QStringLiteral("b.js") : QStringLiteral("a.js"), text);
        if (marked) {
            alt(okno);
            ASSERT_EQ(okno->SearchSelCount(), 2);
            // Linked editing: the line break goes into both highlights, which stay.
            okno->MultiSelection().mnMultiReplaceClick();
        }
        okno->Edytor->Core()->SetCaretStrPos(1);
        QScrollBar* bar = okno->scrollRight;
        ASSERT_TRUE(bar->isVisible());
        QApplication::processEvents();
        PaintCount count;
        bar->installEventFilter(&count);
        const int maximum = bar->maximum();
        okno->Edytor->Core()->InsertText(QStringLiteral("\n"));
        okno->EdytorScroll(okno->Edytor);
        QApplication::processEvents();
        EXPECT_EQ(okno->SearchSelCount(), marked ? 2 : 0);
        EXPECT_EQ(bar->maximum(), maximum + (marked ? 2 : 1));
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(count.paints > 0, marked);
        bar->removeEventFilter(&count);
        okno->close();
    }
}

}  // namespace
