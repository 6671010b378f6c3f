// The tree view following an editor: builds spread over slices that the tests run by hand,
// builds dropped by typing or by the editor going away, the caret, clicks and block moves.
#include "editor/tests/SyntaxTreeRig.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/ImageList.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <stdexcept>

namespace {

// Drives a tree view through its builds without an event loop: the tests call BuildSlice and
// UpdateTimerTick themselves, so each state between two slices can be looked at. ViewRig attaches
// a view to an analysed text and runs its first build to the end. From there a test types, asks
// for a rebuild or picks an item, then compares the tree written as "a(b) c" or the editor's
// caret, selection and text. After an edit, Analyse has to run before the tick, as Rebuild does,
// or the view has no finished analysis to build from.
struct ViewRig : TreeRig {
    // A member of the derived struct, so it is destroyed before the core in TreeRig that it points
    // to.
    TSyntaxTreeView view;

    // The slice size is set and the text analysed before the memo is attached, because attaching
    // starts the first build. The window is shown last, with the tree already complete.
    explicit ViewRig(const QString& text, int sliceRanges = 0)
    {
        view.resize(240, 320);
        view.SetAutoSynchronize(true);
        view.SetSliceRanges(sliceRanges);
        SetText(text);
        view.SetSyntaxMemo(core.get());
        Finish();
        view.show();
    }
    // Runs the slices of the build in progress.
    void Finish()
    {
        // BuildSlice returns true while there is more to do. The bound turns an endless build into
        // a failed expectation instead of a hang.
        for (int i = 0; i < 10000 && view.BuildSlice(); ++i) {
        }
    }
    // An edit's analysis finished: the rebuild delay ran out.
    void Rebuild()
    {
        Analyse();
        view.UpdateTimerTick();
        Finish();
    }
    // Appends at the end of the text, so the offsets of the ranges already there stay as they
    // were.
    void Type(const QString& s)
    {
        core->SetCaretStrPos(core->TextLength());
        core->InsertText(s);
    }
};

// With one range per slice the three ranges take three calls, and the call that adds the last one
// already returns false. Progress is reported once at the start with 0 and then after each range,
// hence 0, 1, 2, 3. OnTreeUpdated comes once, for the finished build.
TEST(SyntaxTreeView, BuildsOneSliceAtATimeThenFollowsTheCaret)
{
    TreeRig rig;
    rig.SetText(QStringLiteral("{a {b}} {c}"));
    TSyntaxTreeView view;
    view.resize(240, 320);
    view.SetSliceRanges(1);
    view.SetAutoSynchronize(true);
    view.show();
    QList<int> progress;
    view.OnLoadProgress = [&progress](QObject*, int current, int) { progress << current; };
    int updated = 0;
    view.OnTreeUpdated = [&updated](QObject*) { ++updated; };
    view.SetSyntaxMemo(rig.core.get());
    EXPECT_TRUE(view.Updating());
    EXPECT_EQ(DumpView(view), QString());
    EXPECT_TRUE(view.BuildSlice());
    EXPECT_EQ(DumpView(view), QStringLiteral("a"));
    EXPECT_TRUE(view.BuildSlice());
    EXPECT_EQ(DumpView(view), QStringLiteral("a(b)"));
    EXPECT_FALSE(view.BuildSlice());
    EXPECT_EQ(DumpView(view), QStringLiteral("a(b) c"));
    EXPECT_FALSE(view.Updating());
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(progress, (QList<int>{0, 1, 2, 3}));

    // Offset 4, inside both a (0 to 7) and b (3 to 6): the innermost range wins.
    rig.core->SetCaretStrPos(rig.Offset(QStringLiteral("b}")));
    ASSERT_TRUE(view.currentItem());
    EXPECT_EQ(view.currentItem()->text(0), QStringLiteral("b"));
    rig.core->SetCaretStrPos(rig.Offset(QStringLiteral("c}")));
    EXPECT_EQ(view.currentItem()->text(0), QStringLiteral("c"));
}

// The a block opens at 4 and is never closed, so its end is -1 and b becomes its sibling instead
// of its child.
TEST(SyntaxTreeView, OpenRangeNeverTakesTheCaret)
{
    ViewRig rig(QStringLiteral("{x} {a {b}"));
    ASSERT_EQ(DumpView(rig.view), QStringLiteral("x a b"));
    EXPECT_EQ(rig.view.NodeData(FindItem(rig.view, QStringLiteral("a")))->EndPos(), -1);
    rig.core->SetCaretStrPos(rig.Offset(QStringLiteral("b}")));
    EXPECT_EQ(rig.view.currentItem()->text(0), QStringLiteral("b"));
    rig.core->SetCaretStrPos(rig.Offset(QStringLiteral("x}")));
    EXPECT_EQ(rig.view.currentItem()->text(0), QStringLiteral("x"));
    // Offset 5 lies in no closed range, so the current item stays where the previous caret move
    // left it, on x.
    rig.core->SetCaretStrPos(rig.Offset(QStringLiteral("a {")));
    EXPECT_EQ(rig.view.currentItem()->text(0), QStringLiteral("x"));
}

TEST(SyntaxTreeView, TypingOnEverySliceDropsTheBuildAndTheNextRestoresExpansion)
{
    // Twenty blocks of two ranges each. A slice of three ranges covers n0, m0 and n1, which is why
    // a dropped build shows two top level items.
    QString text;
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("{n%1 {m%1}} ").arg(i);
    ViewRig rig(text, 3);
    // n12 is the 25th range, far behind the first slice. The dropped builds never create its item,
    // so its expanded state has to be carried over all four rounds until a build gets that far.
    QTreeWidgetItem* expanded = FindItem(rig.view, QStringLiteral("n12"));
    ASSERT_TRUE(expanded);
    expanded->setExpanded(true);

    for (int round = 0; round < 4; ++round) {
        rig.view.UpdateTree();
        ASSERT_TRUE(rig.view.Updating());
        EXPECT_TRUE(rig.view.BuildSlice());
        rig.Type(QStringLiteral(" x"));
        // The edit only marks the build as broken; the next BuildSlice call is the one that ends
        // it, adding nothing.
        EXPECT_TRUE(rig.view.BreakUpdate());
        EXPECT_FALSE(rig.view.BuildSlice());
        EXPECT_FALSE(rig.view.Updating());
        // The dropped build got no further than its first slice.
        EXPECT_EQ(rig.view.topLevelItemCount(), 2) << "round " << round;
        // The edit's analysis finishes: the rebuild waits half a second.
        rig.Analyse();
        EXPECT_TRUE(rig.view.UpdateTimer()->isActive());
        EXPECT_EQ(rig.view.UpdateTimer()->interval(), 500);
        // Stopped so that the check in the next round can only see a timer started by that round's
        // own analysis.
        rig.view.UpdateTimer()->stop();
    }
    rig.view.UpdateTimerTick();
    rig.Finish();
    EXPECT_EQ(rig.view.topLevelItemCount(), 20);
    QTreeWidgetItem* again = FindItem(rig.view, QStringLiteral("n12"));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isExpanded());
    // A neighbour that was collapsed stays collapsed: the state is restored item by item, not by
    // expanding everything.
    EXPECT_FALSE(FindItem(rig.view, QStringLiteral("n11"))->isExpanded());
}

// A second UpdateTree does not restart the running build at once. It sets RepeatUpdate, and the
// next slice gives up with ranges still left and starts the timer, whose tick builds the whole
// tree anew.
TEST(SyntaxTreeView, RequestDuringABuildRepeatsItAfterTheDelay)
{
    ViewRig rig(QStringLiteral("{a {b}} {c}"), 1);
    rig.view.UpdateTree();
    EXPECT_TRUE(rig.view.BuildSlice());
    rig.view.UpdateTree();
    EXPECT_TRUE(rig.view.RepeatUpdate());
    EXPECT_FALSE(rig.view.BuildSlice());
    EXPECT_TRUE(rig.view.UpdateTimer()->isActive());
    rig.view.UpdateTimerTick();
    rig.Finish();
    EXPECT_EQ(DumpView(rig.view), QStringLiteral("a(b) c"));
}

TEST(SyntaxTreeView, DroppedBuildEndsItsProgressWithATotalOfNothing)
{
    ViewRig rig(QStringLiteral("{a {b}} {c}"), 1);
    QList<QPair<int, int>> progress;
    // Set after the constructor has finished the first build, so the list holds the second build
    // alone: 0 of 3, 1 of 3, then 0 of 0 when the typing drops it. A host can take the zero total
    // as the sign to put its progress display away.
    rig.view.OnLoadProgress = [&progress](QObject*, int current, int total) { progress << qMakePair(current, total); };
    rig.view.UpdateTree();
    EXPECT_TRUE(rig.view.BuildSlice());
    rig.Type(QStringLiteral(" x"));
    EXPECT_FALSE(rig.view.BuildSlice());
    EXPECT_EQ(progress, (QList<QPair<int, int>>{{0, 3}, {1, 3}, {0, 0}}));
}

// By character code B2 and C would come before a. With case aside b is a prefix of B2 and goes
// first, and C ends the list.
TEST(SyntaxTreeView, SortedByCaptionLetterCaseAside)
{
    ViewRig rig(QStringLiteral("{b} {C} {a} {B2}"));
    rig.view.header()->setSortIndicator(0, Qt::AscendingOrder);
    rig.view.setSortingEnabled(true);
    EXPECT_EQ(DumpView(rig.view), QStringLiteral("a b B2 C"));
    // The builds that follow keep the order.
    rig.Type(QStringLiteral(" {A}"));
    rig.Rebuild();
    // A and a differ in case alone; the capital goes first although its block is the last in the
    // text.
    EXPECT_EQ(DumpView(rig.view), QStringLiteral("A a b B2 C"));
}

// The editor goes away between two slices. The view has to forget its pointer and its nodes, whose
// positions mean nothing without the text, and a timer tick that arrives afterwards must find
// nothing to build.
TEST(SyntaxTreeView, EditorDestroyedDuringABuildEmptiesTheTree)
{
    ViewRig rig(QStringLiteral("{a {b}} {c}"), 1);
    rig.view.UpdateTree();
    EXPECT_TRUE(rig.view.BuildSlice());
    rig.core.reset();
    EXPECT_FALSE(rig.view.BuildSlice());
    EXPECT_FALSE(rig.view.Updating());
    EXPECT_EQ(rig.view.SyntaxMemo(), nullptr);
    EXPECT_EQ(rig.view.topLevelItemCount(), 0);
    rig.view.UpdateTimerTick();
    EXPECT_EQ(rig.view.topLevelItemCount(), 0);
}

TEST(SyntaxTreeView, ExceptionEndsTheBuildAndIsLoggedOncePerKind)
{
    ViewRig rig(QStringLiteral("{a {b}} {c}"));
    // Set once the first build is complete, so the throw hits the two builds asked for below.
    rig.view.OnCreateTreeNode = [](QObject*, QTreeWidgetItem* node, TTextRange*) {
        if (node->text(0) == QStringLiteral("b"))
            throw std::runtime_error("host failed");
    };
    // Static because the message handler is a plain function pointer: its lambda can capture
    // nothing, yet may use a static local. It is reset by hand since it outlives one run of the
    // test.
    static int warnings = 0;
    warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtWarningMsg && m.contains(QStringLiteral("Syntax tree build stopped")))
            ++warnings;
    });
    for (int i = 0; i < 2; ++i) {
        rig.view.UpdateTree();
        rig.Finish();
        EXPECT_FALSE(rig.view.Updating());
        // The item for b is in the tree before the callback runs, so it stays; c comes after the
        // throw and is not reached.
        EXPECT_EQ(DumpView(rig.view), QStringLiteral("a(b)"));
    }
    // The handler is global to the process, so it is put back before the checks that follow.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 1);
    rig.view.OnCreateTreeNode = nullptr;
    rig.view.UpdateTree();
    rig.Finish();
    EXPECT_EQ(DumpView(rig.view), QStringLiteral("a(b) c"));
}

// The braces are in group 1 and the squares in group 2, so index 2 leaves b and c, with b moved up
// from under the hidden a. Index 0 shows both kinds again, and one level of them is a and c.
TEST(SyntaxTreeView, GroupIndexAndMaxLevelsRebuild)
{
    ViewRig rig(QStringLiteral("{a [b {d}]} [c]"));
    rig.square->SetGroupIndex(2);
    rig.lexer.open->SetGroupIndex(1);
    // Changed rules start a new analysis.
    rig.Analyse();
    rig.view.SetGroupIndex(2);
    rig.Finish();
    EXPECT_EQ(DumpView(rig.view), QStringLiteral("b c"));
    rig.view.SetGroupIndex(0);
    // Asked for during the build that the group index started: it follows that build.
    rig.view.SetMaxLevels(1);
    rig.Finish();
    EXPECT_TRUE(rig.view.UpdateTimer()->isActive());
    rig.view.UpdateTimerTick();
    rig.Finish();
    EXPECT_EQ(DumpView(rig.view), QStringLiteral("a c"));
}

// caret 0 means the action left the caret where the test put it. selStart is compared only when
// selLength is above 0, so the -1 entries are never looked at.
struct ClickCase {
    TCustomSyntaxTreeView::TSyntaxTreeAction action;
    int caret;
    int selStart;
    int selLength;
};

TEST(SyntaxTreeView, ClickMovesCaretOrSelectsAsTheActionSays)
{
    // "{b}" runs from 3 to 6.
    const ClickCase cases[] = {
        {TCustomSyntaxTreeView::staSelect, 3, 3, 3},
        {TCustomSyntaxTreeView::staSelectEnd, 6, 3, 3},
        {TCustomSyntaxTreeView::staMoveCaret, 3, -1, 0},
        {TCustomSyntaxTreeView::staNone, 0, -1, 0},
        {TCustomSyntaxTreeView::staDefault, 0, -1, 0},
    };
    for (const ClickCase& c : cases) {
        ViewRig rig(QStringLiteral("{a {b}} {c}"));
        // Without this the moving caret could change the current item that the test sets itself.
        rig.view.SetAutoSynchronize(false);
        rig.core->SetCaretStrPos(0);
        rig.view.SetClickAction(c.action);
        rig.view.setCurrentItem(FindItem(rig.view, QStringLiteral("b")));
        // Carries out the click action for the current item directly, without waiting for an
        // event.
        rig.view.MemoCaretUpdate(false);
        EXPECT_EQ(rig.core->CaretStrPos(), c.caret) << int(c.action);
        EXPECT_EQ(rig.core->SelLength(), c.selLength) << int(c.action);
        if (c.selLength > 0) {
            EXPECT_EQ(rig.core->SelStart(), c.selStart) << int(c.action);
        }
    }
}

TEST(SyntaxTreeView, DoubleClickExpandsOnlyWhereTheModeSays)
{
    using View = TCustomSyntaxTreeView;
    // dceIgnore keeps the item closed even under staDefault, where dceNoAction leaves the double
    // click to the list.
    const struct {
        View::TDblClickExpand mode;
        View::TSyntaxTreeAction action;
        bool expands;
    } cases[] = {
        {View::dceNoAction, View::staSelect, false},
        {View::dceIgnore, View::staSelect, false},
        {View::dceAlways, View::staSelect, true},
        // Without a click action the list keeps its own double click.
        {View::dceNoAction, View::staDefault, true},
        {View::dceIgnore, View::staDefault, false},
    };
    for (const auto& c : cases) {
        ViewRig rig(QStringLiteral("{a {b}} {c}"));
        rig.view.SetAutoSynchronize(false);
        rig.view.SetDblClickExpand(c.mode);
        rig.view.SetClickAction(c.action);
        QTreeWidgetItem* a = FindItem(rig.view, QStringLiteral("a"));
        // Starts collapsed, so an expanded item afterwards can only come from the double click.
        a->setExpanded(false);
        rig.view.setCurrentItem(a);
        const QPoint at = rig.view.visualItemRect(a).center();
        const QPoint global = rig.view.viewport()->mapToGlobal(at);
        // The events a widget gets up to a double click, in that order. A release reports the
        // button that changed but no button still held, hence NoButton for its state.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
            QMouseEvent event(type, at, global, Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(rig.view.viewport(), &event);
        }
        EXPECT_EQ(a->isExpanded(), c.expands) << int(c.mode) << " " << int(c.action);
        // The double click moves the editor there and hands it the focus.
        EXPECT_EQ(rig.host.focused, c.action == View::staSelect) << int(c.mode) << " " << int(c.action);
    }
}

// The text has 7 characters and the node claims 100 to 200, as a node can after the text shrank.
// Both ends come down to 7, so the caret stops at the end and the selection is empty.
TEST(SyntaxTreeView, NodePositionsBeyondTheTextAreClamped)
{
    ViewRig rig(QStringLiteral("{a} {c}"));
    QTreeWidgetItem* stale = rig.view.AddNode(nullptr, QStringLiteral("stale"), -1);
    rig.view.AttachNodeData(stale, 100, 200, -1);
    rig.view.setCurrentItem(stale);
    rig.view.MemoCaretUpdate(false);
    EXPECT_EQ(rig.core->CaretStrPos(), rig.core->TextLength());
    EXPECT_EQ(rig.core->SelLength(), 0);
    rig.view.SetClickAction(TCustomSyntaxTreeView::staSelectEnd);
    rig.view.MemoCaretUpdate(true);
    EXPECT_EQ(rig.core->CaretStrPos(), rig.core->TextLength());
    EXPECT_TRUE(rig.host.focused);
}

TEST(SyntaxTreeView, DropMovesTheSourceBlockInFrontOfItsSibling)
{
    // A block takes the blank behind it along: "{a} " dropped on c lands in front of it and gives
    // "{b} {a} {c}". The last block has no blank to take, so c dropped on a gives "{c}{a} {b} ".
    const struct {
        const char* source;
        const char* target;
        const char* text;
    } cases[] = {
        {"c", "a", "{c}{a} {b} "},
        {"a", "c", "{b} {a} {c}"},
        {"b", "a", "{b} {a} {c}"},
    };
    for (const auto& c : cases) {
        ViewRig rig(QStringLiteral("{a} {b} {c}"));
        rig.view.setCurrentItem(FindItem(rig.view, QString::fromUtf8(c.source)));
        QTreeWidgetItem* target = FindItem(rig.view, QString::fromUtf8(c.target));
        ASSERT_TRUE(rig.view.CanDropOn(target));
        EXPECT_TRUE(rig.view.DropOn(target));
        EXPECT_EQ(rig.core->Text(), QString::fromUtf8(c.text)) << c.source << " onto " << c.target;
        // The tree moved nothing itself; the next analysis brings it up to date.
        EXPECT_EQ(DumpView(rig.view), QStringLiteral("a b c"));
        // One Undo must restore the text: taking the block out and putting it in form a single
        // undo step.
        rig.core->Undo();
        EXPECT_EQ(rig.core->Text(), QStringLiteral("{a} {b} {c}"));
    }
}

TEST(SyntaxTreeView, DropIsRefusedWhereItCannotMoveABlock)
{
    ViewRig rig(QStringLiteral("{a {x}} {b} {o"));
    // Looks the item up by name on every use, so no item pointer is kept from one check to the
    // next.
    auto item = [&rig](const char* name) { return FindItem(rig.view, QString::fromUtf8(name)); };
    const QString before = rig.core->Text();
    rig.view.setCurrentItem(item("x"));
    EXPECT_FALSE(rig.view.CanDropOn(item("b"))) << "not a sibling";
    EXPECT_FALSE(rig.view.DropOn(item("b")));
    rig.view.setCurrentItem(item("b"));
    EXPECT_FALSE(rig.view.CanDropOn(item("b"))) << "onto itself";
    EXPECT_FALSE(rig.view.CanDropOn(nullptr));
    rig.view.setCurrentItem(item("o"));
    EXPECT_FALSE(rig.view.CanDropOn(item("a"))) << "open source range";
    rig.view.setCurrentItem(item("b"));
    // The same pair is accepted here, so the refusal that follows can only come from the read-only
    // state.
    EXPECT_TRUE(rig.view.CanDropOn(item("a")));
    rig.core->SetReadOnly(true);
    EXPECT_FALSE(rig.view.CanDropOn(item("a"))) << "read-only editor";
    EXPECT_FALSE(rig.view.DropOn(item("a")));
    EXPECT_EQ(rig.core->Text(), before);
}

TEST(SyntaxTreeView, NodesTakeTheRulesStylesAndImages)
{
    // Declared before the rig, so the list outlives the view that is given its address.
    TImageList images;
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    images.Add(blue);
    ViewRig rig(QStringLiteral("{a} {c}"));
    TSyntaxFormat* style = rig.lexer.braceStyle;
    style->SetFormatType(ftColor);
    rig.lexer.open->SetTreeItemStyleObj(style);
    rig.lexer.open->SetTreeItemImage(0);
    rig.view.SetImages(&images);
    // The rules changed after the rig's first build, so both the analysis and the tree are done
    // again before the node is looked at.
    rig.Analyse();
    rig.view.UpdateTree();
    rig.Finish();
    QTreeWidgetItem* c = FindItem(rig.view, QStringLiteral("c"));
    ASSERT_TRUE(c);
    const int idx = rig.view.NodeData(c)->StyleIdx();
    ASSERT_GE(idx, 0);
    EXPECT_NE(rig.view.Styles(idx), style) << "the view keeps its own copy";
    EXPECT_EQ(rig.view.Styles(idx)->BgColor(), style->BgColor());
    EXPECT_FALSE(c->icon(0).isNull());

    // Makes a the current item, so that the row of c is painted in its own colours and not as the
    // selected one.
    rig.view.setCurrentItem(FindItem(rig.view, QStringLiteral("a")));
    const QImage shot = rig.view.viewport()->grab().toImage();
    const QRect row = rig.view.visualItemRect(c);
    // Brace style: yellow background, red text.
    EXPECT_EQ(shot.pixelColor(row.right() - 2, row.center().y()), QColor(255, 255, 0));
    // Smoothed glyph edges blend into the yellow; the strokes' cores stay red.
    bool redText = false;
    for (int x = row.left() + 20; x < row.right() && !redText; ++x)
        for (int y = row.top(); y <= row.bottom() && !redText; ++y) {
            const QColor p = shot.pixelColor(x, y);
            // Yellow is as red as the text is; the low green is what tells a stroke from the
            // background.
            redText = p.red() > 150 && p.green() < 100 && p.blue() < 100;
        }
    EXPECT_TRUE(redText);
}

}  // namespace
