// The mouse, the gutter's bookmarks, the page's scroll bars and the focus of a shown
// document window, driven by real mouse events on the editor.

#include "document/tests/MarkedDocumentRig.h"
#include "editor/ecBookmarks.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecSyntMemoTypes.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/testing/AnalysisDoc.h"
#include "platform/ImageList.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

// Time is under the tests' control here: the refresh timer is stopped and its handler called by
// hand, and the editor's mouse clock can be replaced by a counter. Positions go through helpers
// that turn columns and lines into viewport pixels, so a test speaks of text and the events still
// arrive as real mouse input.
class MouseRig : public MarkedDocumentRig {
protected:
    TfOkno* open(const QString& Name, const QString& Text)
    {
        TfOkno* okno = document(Name, Text);
        // The double-click countdown and the refresh are driven here, tick by tick; the
        // focus may start the timer again, which then never comes.
        okno->TimerRefresh->stop();
        okno->TimerRefresh->setInterval(24 * 3600 * 1000);
        okno->GutterDblClick = 0;
        // Token and fold tests need a finished analysis, so it is completed before the window is
        // handed over. A window may have no analyser, hence the check for null.
        if (TClientSyntAnalyzer* analysis = okno->Edytor->Core()->SyntObj()) {
            analysis->CompleteAnalysis();
            (void)WaitFinishing(*analysis);
        }
        return okno;
    }

    static QWidget* vp(TfOkno* okno) { return okno->Edytor->viewport(); }
    static TSyntMemoCore* core(TfOkno* okno) { return okno->Edytor->Core(); }
    // Inside the cell of a column, at mid height of its line.
    static QPoint at(TfOkno* okno, int column, int line)
    {
        // One pixel to the right and half a line down keeps the point off the borders between
        // cells, where rounding could pick the neighbouring column or line.
        return core(okno)->CaretToMouse(column, line) + QPoint(1, core(okno)->LineHeight(line) / 2);
    }
    // Two pixels from the left edge lies in the gutter; the height is borrowed from the text of
    // the same line, so folds and scrolling are taken into account.
    static QPoint gutter(TfOkno* okno, int line) { return QPoint(2, at(okno, 0, line).y()); }
    // QTest::mouseMove accepts neither held buttons nor modifiers, so the event is built by hand.
    // A move has no button that caused it, therefore NoButton goes first and the pressed ones go
    // into the held set. sendEvent delivers it before returning.
    static void move(TfOkno* okno, QPoint p, Qt::MouseButtons held, Qt::KeyboardModifiers mods)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(p), QPointF(vp(okno)->mapToGlobal(p)), Qt::NoButton, held, mods);
        QApplication::sendEvent(vp(okno), &event);
    }
    // A press, two moves (the editor's selection follows the first one after the handlers
    // have seen it) and a release.
    static void drag(TfOkno* okno, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {},
                     Qt::KeyboardModifiers releaseMods = {}, bool sameMods = true)
    {
        QTest::mousePress(vp(okno), Qt::LeftButton, mods, from);
        move(okno, to, Qt::LeftButton, mods);
        move(okno, to, Qt::LeftButton, mods);
        // releaseMods counts only when sameMods is false; otherwise the release repeats the
        // modifiers of the press, and a value passed in releaseMods is ignored.
        QTest::mouseRelease(vp(okno), Qt::LeftButton, sameMods ? mods : releaseMods, to);
    }
    // Clicks on the gutter; a pause of six refresh ticks makes the next click a first one.
    void click(TfOkno* okno, QPoint p, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(vp(okno), Qt::LeftButton, mods, p);
        // With the replaced clock two calls in a row are 50 ms apart, well inside the 400 ms
        // double-click time. A test that wants separate clicks has to advance the clock or run
        // ticks itself.
        clock += 50;
    }
    static void ticks(TfOkno* okno, int n)
    {
        for (int i = 0; i < n; ++i)
            okno->TimerRefreshTimer();
    }
    void SetUp() override
    {
        MarkedDocumentRig::SetUp();
        // The base set-up has to run first, because the configuration database is created there.
        // Tests of the switched-off case overwrite this value.
        config->SetValueBool(QStringLiteral("Editor"), QStringLiteral("AutoSelect"), true);
    }
    quint32 clock = 100000;
    // Call this before the first mouse event of a test that depends on click timing. The lambda
    // reads the rig's counter through this, so adding to clock takes effect at once; a step of
    // 1000 exceeds the 400 ms and makes the next press a fresh one.
    void useClock(TfOkno* okno)
    {
        core(okno)->MouseClock = [this] { return clock; };
        core(okno)->DoubleClickTime = [] { return 400; };
    }
    // Reduces the selection items to pairs of start offset and length, which QList can compare and
    // print in one expectation.
    static QList<std::pair<int, int>> ranges(const std::vector<TMultiSelection::TMemSearchSelItem>& list)
    {
        QList<std::pair<int, int>> out;
        for (const auto& r : list)
            out << std::pair{r.fStart, r.fLength};
        return out;
    }
};

const QString kWords = QStringLiteral("alfa beta gamma\ndelta alfa beta\nkoniec\n");

}  // namespace

// ---- Ctrl-selections, highlights and the marked area ----

TEST_F(MouseRig, DocumentMouseCtrlDragsCollectRangesFromTheFirstWordOnAndAPlainClickDropsThem)
{
    TfOkno* okno = open(QStringLiteral("slowa.txt"), kWords);
    useClock(okno);
    // The first word of the text sits at offset 0: it joins the multi-selection like any other.
    drag(okno, at(okno, 0, 0), at(okno, 4, 0), Qt::ControlModifier);
    // Without this pause the next press would fall within the double-click time of the previous
    // one and could select a word instead of starting a drag.
    clock += 1000;
    drag(okno, at(okno, 5, 0), at(okno, 9, 0), Qt::ControlModifier);
    clock += 1000;
    drag(okno, at(okno, 10, 0), at(okno, 15, 0), Qt::ControlModifier);
    // Three drags give two stored ranges: alfa at 0 and beta at 5, both 4 long. The third, gamma,
    // is still the editor's live selection and is not in the list yet.
    EXPECT_EQ(ranges(okno->MultiSelection().MultiSelectSel), (QList<std::pair<int, int>>{{0, 4}, {5, 4}}));
    EXPECT_EQ(core(okno)->SelText(), QStringLiteral("gamma"));
    EXPECT_FALSE(okno->isMouseDown);

    // Ctrl+moves that make no new selection add nothing.
    clock += 1000;
    // Press and both moves stay on one point, so the editor has no new selection to hand over and
    // the list must keep its two entries until the release.
    QTest::mousePress(vp(okno), Qt::LeftButton, Qt::ControlModifier, at(okno, 3, 1));
    move(okno, at(okno, 3, 1), Qt::LeftButton, Qt::ControlModifier);
    move(okno, at(okno, 3, 1), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(okno->MultiSelection().MultiSelectSel.size(), 2u);
    QTest::mouseRelease(vp(okno), Qt::LeftButton, Qt::ControlModifier, at(okno, 3, 1));
    // That release left no selection: the ranges go, and so does the remembered one.
    EXPECT_TRUE(okno->MultiSelection().MultiSelectSel.empty());
    EXPECT_EQ(okno->MultiSelectLastLength, 0);
    EXPECT_EQ(core(okno)->CaretPos(), (TCaretPos{3, 1}));
}

TEST_F(MouseRig, DocumentMouseSelectionHighlightsItsOccurrencesOnlyForAWordWhenSwitchedOn)
{
    struct Case {
        const char* what;
        int from, to;  // columns of line 1
        bool autoSelect;
        size_t highlights;
    };
    const QString text = QStringLiteral("<?php\n$alfa = 1; $alfa2 = $alfa + ") + QString(60, u'2') +
                         QStringLiteral(";\necho $alfa;\n");
    const Case cases[] = {
        {"a word", 0, 5, true, 3},
        {"one character", 0, 1, true, 0},
        {"fifty characters", 29, 79, true, 0},
        {"switched off", 0, 5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the window is opened, so the case holds whether the option is read on opening
        // or on selecting.
        config->SetValueBool(QStringLiteral("Editor"), QStringLiteral("AutoSelect"), c.autoSelect);
        TfOkno* okno = open(QStringLiteral("a.php"), text);
        drag(okno, at(okno, c.from, 1), at(okno, c.to, 1));
        EXPECT_EQ(core(okno)->SelLength(), c.to - c.from);
        EXPECT_EQ(okno->MultiSelection().MemSearchSel.size(), c.highlights);
        // The next case opens the same name again and must start without this window's selection
        // and highlights.
        delete okno;
    }
}

TEST_F(MouseRig, DocumentMouseCtrlShiftReleaseMarksTheAreaOnlyAfterAPlainPress)
{
    TfOkno* okno = open(QStringLiteral("slowa.txt"), kWords);
    useClock(okno);
    drag(okno, at(okno, 0, 1), at(okno, 5, 2), {}, Qt::ShiftModifier | Qt::ControlModifier, false);
    EXPECT_EQ(okno->MultiSelection().ObszarStartValue, 16);
    EXPECT_EQ(okno->MultiSelection().ObszarEndValue, 16 + 16 + 5);
    EXPECT_TRUE(host->Log.contains(QStringLiteral("ShowStatusMessage(Określono obszar zaznaczania.)")));

    for (Qt::KeyboardModifiers pressed : {Qt::KeyboardModifiers(Qt::ShiftModifier),
                                          Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        // Clears the area left by the previous drag; otherwise an old value could not be told from
        // a newly marked one. A press that already carries Shift or Ctrl must leave the -1 in
        // place although the release has both modifiers.
        okno->MultiSelection().ObszarStartValue = okno->MultiSelection().ObszarEndValue = -1;
        clock += 1000;
        drag(okno, at(okno, 0, 0), at(okno, 4, 0), pressed, Qt::ShiftModifier | Qt::ControlModifier, false);
        EXPECT_EQ(okno->MultiSelection().ObszarStartValue, -1);
    }
}

TEST_F(MouseRig, DocumentMouseAltClickSearchesTheDeclarationAndTheEditorLeavesCaretAndSelection)
{
    TfOkno* okno = open(QStringLiteral("k.php"), QStringLiteral("<?php\n"
                                                                 "class Koszyk {\n"
                                                                 "    function run($x) { return $x; }\n"
                                                                 "}\n"
                                                                 "$obj = new Koszyk();|\n"));
    const QPoint onKoszyk = at(okno, 13, 4);
    // Alt over an identifier shows it as a link; without Alt, or once the pointer leaves,
    // nothing is.
    move(okno, onKoszyk, Qt::NoButton, Qt::AltModifier);
    ASSERT_GE(okno->HltToken(), 0);
    move(okno, onKoszyk, Qt::NoButton, {});
    EXPECT_EQ(okno->HltToken(), -1);
    move(okno, onKoszyk, Qt::NoButton, Qt::AltModifier);
    // The leave event goes to the editor itself and not to its viewport, unlike the mouse moves.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(okno->Edytor, &leave);
    EXPECT_EQ(okno->HltToken(), -1);

    // The pointer is dragged on to column 17, just past the name, to show that the editor starts
    // no selection of its own while the click is taken as a search.
    drag(okno, onKoszyk, at(okno, 17, 4), Qt::AltModifier);
    EXPECT_EQ(okno->ContextMenu() ? okno->mnElement->menuAction()->statusTip() : QString(), QStringLiteral("Koszyk"));
    EXPECT_EQ(core(okno)->CaretPos().Y, 1);
    EXPECT_FALSE(core(okno)->HaveSelection());

    // Alt+click on what is no identifier is the editor's own (a column selection).
    core(okno)->SetCaretStrPos(0);
    drag(okno, at(okno, 0, 2), at(okno, 1, 3), Qt::AltModifier);
    EXPECT_EQ(core(okno)->CaretPos(), (TCaretPos{1, 3}));
}

TEST_F(MouseRig, DocumentMouseClicksBelowTheTextAndDragsOutOfTheWindowEndCleanly)
{
    TfOkno* okno = open(QStringLiteral("slowa.txt"), kWords);
    useClock(okno);
    // Three pixels above the lower edge of the viewport is below the last of these few lines; the
    // caret is then expected on the last line.
    const QPoint below(at(okno, 2, 0).x(), vp(okno)->height() - 3);
    QTest::mouseClick(vp(okno), Qt::LeftButton, {}, below);
    EXPECT_EQ(core(okno)->CaretPos().Y, core(okno)->LineCount() - 1);
    EXPECT_FALSE(okno->isMouseDown);

    clock += 1000;
    QTest::mousePress(vp(okno), Qt::LeftButton, {}, at(okno, 1, 0));
    EXPECT_TRUE(okno->isMouseDown);
    EXPECT_TRUE(okno->StartSelectObszar);
    // The point lies beyond the right edge and above the top. The release comes from there too,
    // and both flags set by the press must still be cleared, or later moves would count as part of
    // a drag.
    move(okno, QPoint(vp(okno)->width() + 40, -30), Qt::LeftButton, {});
    QTest::mouseRelease(vp(okno), Qt::LeftButton, {}, QPoint(vp(okno)->width() + 40, -30));
    EXPECT_FALSE(okno->isMouseDown);
    EXPECT_FALSE(okno->StartSelectObszar);
}

// ---- the gutter's bookmarks ----

TEST_F(MouseRig, GutterBookmarksDoubleClickTogglesTheFirstFreeNumberCtrlClickAtOnce)
{
    TfOkno* okno = open(QStringLiteral("slowa.txt"), kWords);
    useClock(okno);
    TSyntMemoCore* c = core(okno);
    c->SetCaretPos(TCaretPos{3, 0});

    click(okno, gutter(okno, 1));
    EXPECT_EQ(c->BookmarkForLine(1), -1);
    click(okno, gutter(okno, 1));
    ASSERT_EQ(c->BookmarkForLine(1), 0);
    EXPECT_EQ(c->CaretPos().Y, 1);
    TBookmark* mark = c->FindBookmark(0);
    // The picture index is 161 plus the bookmark's number: 161 for number 0 here, 170 for number 9
    // in the test of ten bookmarks.
    EXPECT_EQ(mark->ImageIndex(), 161);
    EXPECT_EQ(mark->Hint(), QStringLiteral("Zakładka 0"));
    EXPECT_FALSE(mark->AllowDelete());
    // Its picture stands left of the line numbers, never over their first digit (the main
    // window's pictures are 14 pixels square).
    static TImageList pictures;
    pictures.SetWidth(14);
    pictures.SetHeight(14);
    // A strip of 171 pictures gives the indexes 0 to 170, just enough for the bookmark with number
    // 9.
    QImage strip(14 * 171, 14, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::blue);
    pictures.Add(strip);
    // The gutter receives the address of the list. It is static so that it outlives the window,
    // which is torn down after this body has ended.
    c->Gutter()->SetImages(&pictures);
    // Painting the viewport once makes the gutter lay out its bands and the bookmark its bounds;
    // the comparisons below read those positions.
    vp(okno)->grab();
    const auto [numbersLeft, numbersRight] = c->Gutter()->GetBandBound(c->LineNumbers()->Band());
    EXPECT_FALSE(mark->Bounds().isEmpty());
    EXPECT_LT(mark->Bounds().right(), numbersLeft);
    EXPECT_GT(numbersRight, numbersLeft);

    // Five ticks later the next click is a first click again.
    ticks(okno, 10);
    click(okno, gutter(okno, 2));
    EXPECT_EQ(c->BookmarkForLine(2), -1);
    click(okno, gutter(okno, 2));
    EXPECT_EQ(c->BookmarkForLine(2), 1);
    ticks(okno, 10);
    click(okno, gutter(okno, 1));
    click(okno, gutter(okno, 1));
    EXPECT_EQ(c->FindBookmark(0), nullptr);

    ticks(okno, 10);
    click(okno, gutter(okno, 0), Qt::ControlModifier);
    EXPECT_EQ(c->BookmarkForLine(0), 0);
    EXPECT_EQ(c->FindBookmark(0)->ImageIndex(), 161);

    // A double click across two lines acts on the second; below the text nothing happens.
    ticks(okno, 10);
    click(okno, gutter(okno, 0));
    click(okno, gutter(okno, 3));
    EXPECT_EQ(c->BookmarkForLine(3), 2);
    EXPECT_EQ(c->BookmarkForLine(0), 0);
    ticks(okno, 10);
    const QPoint below(2, vp(okno)->height() - 3);
    click(okno, below);
    click(okno, below);
    // The next free number would be 3, so its absence shows that the double click below the text
    // set nothing.
    EXPECT_EQ(c->FindBookmark(3), nullptr);
}

TEST_F(MouseRig, GutterBookmarksTenSetLeaveAnUnmarkedLineAloneAndSurviveTheirTextsDeletion)
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("wiersz %1\n").arg(i);
    TfOkno* okno = open(QStringLiteral("wiersze.txt"), text);
    TSyntMemoCore* c = core(okno);
    for (int i = 0; i < 10; ++i) {
        click(okno, gutter(okno, i), Qt::ControlModifier);
        ticks(okno, 10);
    }
    ASSERT_EQ(c->BookmarkForLine(9), 9);
    EXPECT_EQ(c->FindBookmark(9)->Hint(), QStringLiteral("Zakładka 9"));
    EXPECT_EQ(c->FindBookmark(9)->ImageIndex(), 170);
    // All ten numbers are taken by now, so a double click on an unmarked line has none left to
    // give and must not move an existing bookmark here.
    click(okno, gutter(okno, 10));
    click(okno, gutter(okno, 10));
    EXPECT_EQ(c->BookmarkForLine(10), -1);

    // The text of line 4 goes: its bookmark stays and moves with what follows.
    c->ReplaceText(c->CaretPosToStrPos(TCaretPos{0, 4}).Value(), 9, QString());
    ASSERT_NE(c->FindBookmark(4), nullptr);
    EXPECT_EQ(c->FindBookmark(5)->Line().Value(), 4);
}

TEST_F(MouseRig, GutterBookmarksOnAFoldedLineGoOnTheLineThatHoldsTheFold)
{
    TfOkno* okno = open(QStringLiteral("f.php"), QStringLiteral("<?php\nfunction f() {\n  $a = 1;\n  $b = 2;\n}\necho 1;\n|"));
    TSyntMemoCore* c = core(okno);
    ASSERT_TRUE(c->ToggleCollapse(1));
    // The line after the fold is drawn where line 2 was.
    click(okno, gutter(okno, 5), Qt::ControlModifier);
    EXPECT_EQ(c->BookmarkForLine(5), 0);
    ticks(okno, 10);
    click(okno, gutter(okno, 1), Qt::ControlModifier);
    EXPECT_EQ(c->BookmarkForLine(1), 1);
}

// ---- the scroll bars ----

TEST_F(MouseRig, DocumentScrollBarsFollowTheLineCountAndTheWidestLine)
{
    struct Case {
        int lines;
        int lineLength;
        bool variable;
        bool wrap;
    };
    const Case cases[] = {
        {1, 3, false, false},     {5, 3, true, false},      {200, 3, false, false},
        {200, 3, true, false},    {200, 300, true, false},  {200, 300, false, true},
        {1000000, 1, false, false},
    };
    // One window serves the whole table, so the bars also have to change from hidden to shown and
    // back as the text grows and shrinks.
    TfOkno* okno = open(QStringLiteral("t.txt"), QString());
    TSyntMemoCore* core = okno->Edytor->Core();
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 lines of %2, variable %3, wrap %4")
                         .arg(c.lines).arg(c.lineLength).arg(c.variable).arg(c.wrap).toStdString());
        QString text;
        text.reserve(c.lines * (c.lineLength + 1));
        const QString line = QString(c.lineLength, u'x') + u'\n';
        for (int i = 0; i < c.lines; ++i)
            text += line;
        // Without the last line break the text has exactly c.lines lines and no empty one at the
        // end.
        text.chop(1);
        config->SetValueBool(QStringLiteral("Editor"), QStringLiteral("VariableHorzScrollBar"), c.variable);
        okno->WprowadzUstawieniaEdytora();
        okno->Edytor->SetWordWrap(c.wrap);
        core->SetText(text);
        // Scrolled to the middle before the bars are brought up to date, so their value is checked
        // against a position other than 0.
        core->SetScrollPosY(c.lines / 2);
        okno->EdytorScroll(okno->Edytor);

        const int visible = core->VisibleLines();
        const int rows = core->VisualLineCount();
        ASSERT_GT(visible, 3);
        EXPECT_EQ(okno->scrollRight->isHidden(), rows <= visible);
        if (rows > visible) {
            EXPECT_EQ(okno->scrollRight->pageStep(), visible);
            // The range normally ends with the last row: 200 rows with 30 visible give a maximum
            // of 170. If the current position plus a page reaches further, the range grows to
            // include it: with 120 visible, 100 + 120 = 220 gives a maximum of 100, so position
            // 100 stays reachable.
            EXPECT_EQ(okno->scrollRight->maximum() + okno->scrollRight->pageStep(), std::max(rows, c.lines / 2 + visible));
            EXPECT_EQ(okno->scrollRight->value(), core->ScrollPosY());
            EXPECT_GT(core->ScrollPosY(), 0);
        }
        // The editor's built-in bars stay hidden in each case; the page's own two bars stand in
        // for them.
        EXPECT_FALSE(okno->Edytor->verticalScrollBar()->isVisible());
        EXPECT_FALSE(okno->Edytor->horizontalScrollBar()->isVisible());

        const int cols = core->VisibleCols();
        // Wrapping removes the horizontal bar. Without it the fixed setting shows the bar even for
        // short lines, while the variable one shows it only when the longest line exceeds the
        // visible columns.
        const bool wide = !c.wrap && (c.variable ? c.lineLength > cols : true);
        EXPECT_EQ(okno->scrollBottom->isHidden(), !wide);
        if (wide) {
            EXPECT_EQ(okno->scrollBottom->pageStep(), cols);
            // Ten spare columns are added to the width: 300 + 10 = 310 for the variable bar, 800 +
            // 10 = 810 for the fixed one, whatever the text. With 80 visible columns the fixed
            // maximum is 730.
            EXPECT_EQ(okno->scrollBottom->maximum() + cols, (c.variable ? c.lineLength : 800) + 10);
        }
    }
}

TEST_F(MouseRig, DocumentScrollBarsMoveTheEditorAndTheEditorMovesThem)
{
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("linia %1 %2\n").arg(i).arg(QString(i % 7 == 0 ? 200 : 10, u'y'));
    config->SetValueBool(QStringLiteral("Editor"), QStringLiteral("VariableHorzScrollBar"), false);
    TfOkno* okno = open(QStringLiteral("t.txt"), text);
    okno->WprowadzUstawieniaEdytora();
    TSyntMemoCore* core = okno->Edytor->Core();
    okno->EdytorScroll(okno->Edytor);
    ASSERT_FALSE(okno->scrollRight->isHidden());

    okno->scrollRight->setValue(120);
    EXPECT_EQ(core->ScrollPosY(), 120);
    // Moving the editor reports back to the bar, so the bar is read again to see that this echo
    // has not shifted it.
    EXPECT_EQ(okno->scrollRight->value(), 120);
    okno->scrollBottom->setValue(40);
    EXPECT_EQ(core->ScrollPosX(), 40);

    // The editor scrolling by itself (a jump of the caret) takes the bars along.
    core->SetCaretPos(TCaretPos{0, 290});
    // EdytorScroll is not called here: the bar has to follow from the caret's jump alone, down
    // from position 120.
    EXPECT_EQ(okno->scrollRight->value(), core->ScrollPosY());
    EXPECT_GT(core->ScrollPosY(), 200);
    // Going back to the start must also undo the horizontal position of 40 set through the lower
    // bar.
    core->SetCaretPos(TCaretPos{0, 0});
    EXPECT_EQ(okno->scrollRight->value(), 0);
    EXPECT_EQ(okno->scrollBottom->value(), 0);
}

// ---- the focus ----

TEST_F(MouseRig, DocumentFocusMakesTheDocumentCurrentAndLosingItClearsOnlyTheWindow)
{
    TfOkno* first = open(QStringLiteral("a.txt"), QStringLiteral("a"));
    TfOkno* second = open(QStringLiteral("b.txt"), QStringLiteral("b"));
    // The events are sent directly with a chosen reason, because the reason decides the outcome
    // and real focus changes would depend on the window system.
    auto send = [](TfOkno* okno, QEvent::Type type, Qt::FocusReason reason) {
        QFocusEvent event(type, reason);
        QApplication::sendEvent(okno->Edytor, &event);
    };
    send(first, QEvent::FocusIn, Qt::MouseFocusReason);
    EXPECT_EQ(host->last.data(), first);
    EXPECT_EQ(host->lastEditor.data(), first->Edytor);

    // A menu over the editor or another program in front changes nothing.
    send(first, QEvent::FocusOut, Qt::PopupFocusReason);
    send(first, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(host->last.data(), first);

    send(first, QEvent::FocusOut, Qt::TabFocusReason);
    EXPECT_EQ(host->last.data(), nullptr);
    // Only the current window is cleared on a real loss of focus. The last editor is kept until
    // another one, here that of the second window, receives the focus.
    EXPECT_EQ(host->lastEditor.data(), first->Edytor);
    send(second, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_EQ(host->last.data(), second);
    EXPECT_EQ(host->lastEditor.data(), second->Edytor);
}
