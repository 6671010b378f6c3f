/*
 * Fills a tree widget with items for the accepted text ranges of an analysis and keeps it in step
 * with the editor. UpdateTree leads to BuildTree, which saves the expansion and selection, empties
 * the tree and sets up the walk; BuildSlice then steps it from a zero-delay timer until
 * FinishBuild or EndBuild. FBreakUpdate tells a running build to stop, and FRepeatUpdate asks for
 * another one after it. Items keep the positions of build time, so they are mapped through
 * FChanges, which gathers the edits until Clear, before they are used on the text.
 */
#include "editor/ecSyntTree.h"

#include "editor/EditorHost.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/ImageList.h"

#include <QDeadlineTimer>
#include <QDrag>
#include <QMimeData>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <typeinfo>

namespace {

// Where an item keeps its style index for the delegate.
constexpr int StyleRole = Qt::UserRole + 1;

// A tree item that knows its node data and its children by name (case ignored, the first
// of a name wins, so group paths keep reaching the same node).
class TSyntTreeItem : public QTreeWidgetItem {
public:
    // Not owned: the view holds the data in FNodeRanges or FOpenedRanges, and Clear empties those
    // after the items are gone.
    TSyntNodeRange* Data = nullptr;
    // Keyed by case-folded text. A second child with the same name is still shown in the tree but
    // is not entered here.
    QHash<QString, QTreeWidgetItem*> Children;

    // A sorted tree reads as a list of names: "b" stays between "a" and "C" rather than
    // after every capital.
    bool operator<(const QTreeWidgetItem& Other) const override
    {
        // An item that is not in a tree has no sort column, so the first one is compared.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QString a = text(column);
        const QString b = Other.text(column);
        // Names that differ only in case fall back to the exact compare, so "Foo" and "foo" still
        // have a fixed order ("Foo" first) instead of counting as equal.
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    }
};

// The cast is unchecked, so items passed here must have been made by AddNode; a plain
// QTreeWidgetItem has neither Data nor Children.
TSyntTreeItem* AsItem(QTreeWidgetItem* Node) { return static_cast<TSyntTreeItem*>(Node); }

// Paints a node in its rule's tree style: background and font colour only while the node
// is not selected, so the selection stays readable.
class TSyntTreeDelegate : public QStyledItemDelegate {
public:
    explicit TSyntTreeDelegate(TCustomSyntaxTreeView* View) : QStyledItemDelegate(View), FView(View) {}

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        // AttachNodeData sets this role only for a style index of 0 or more, so an unstyled node
        // keeps the look the base class gave it.
        const QVariant idx = Index.data(StyleRole);
        if (!idx.isValid())
            return;
        const TSyntaxFormat* style = FView->Styles(idx.toInt());
        if (!style)
            return;
        const bool selected = Option->state.testFlag(QStyle::State_Selected);
        if (style->BgColor() != clNone && !selected)
            Option->backgroundBrush = ColorToQColor(style->BgColor());
        const TColor fontColor = style->Font()->Color();
        // A custom font replaces the whole font. The metrics are set with it, because the style
        // measures and elides the text by them.
        if (style->FormatType() == ftCustomFont) {
            Option->font = style->Font()->ToQFont();
            Option->fontMetrics = QFontMetrics(Option->font);
        }
        // clNone means that no colour was set, and a background-only format leaves the text colour
        // alone.
        if (style->FormatType() != ftBackGround && fontColor != clNone && !selected)
            Option->palette.setColor(QPalette::Text, ColorToQColor(fontColor));
        // Here the view's own font stays and takes on just the four attributes. Each is set either
        // way, so one the style lacks is switched off.
        if (style->FormatType() == ftFontAttr) {
            const auto attrs = style->Font()->Style();
            Option->font.setBold(attrs.testFlag(TFont::fsBold));
            Option->font.setItalic(attrs.testFlag(TFont::fsItalic));
            Option->font.setUnderline(attrs.testFlag(TFont::fsUnderline));
            Option->font.setStrikeOut(attrs.testFlag(TFont::fsStrikeOut));
            Option->fontMetrics = QFontMetrics(Option->font);
        }
    }

private:
    TCustomSyntaxTreeView* FView;
};

}  // namespace

// The shared walk, asking the view which ranges to show and where.
class TCustomSyntaxTreeView::TOutline : public TSyntTreeOutline {
public:
    TOutline(const TClientSyntAnalyzer& Analysis, TCustomSyntaxTreeView* View)
        : TSyntTreeOutline(Analysis), FView(View)
    {
    }
    bool AcceptRange(const TTextRange* Range) const override
    {
        // The view's AcceptRange and the host's event behind it take a non-const range, while the
        // walk hands out const ones.
        return FView->AcceptRange(const_cast<TTextRange*>(Range));
    }

private:
    TCustomSyntaxTreeView* FView;
};

TCustomSyntaxTreeView::TCustomSyntaxTreeView(QWidget* Parent)
    : QTreeWidget(Parent), FUpdateTimer(new QTimer(this)), FSliceTimer(new QTimer(this))
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view does not take ownership of a delegate; being its QObject parent is what deletes it.
    setItemDelegate(new TSyntTreeDelegate(this));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    FUpdateTimer->setInterval(500);
    // Starting a running timer again begins its 500 ms anew, so analyses that finish in quick
    // succession lead to one rebuild after the last of them.
    FUpdateTimer->setSingleShot(true);
    connect(FUpdateTimer, &QTimer::timeout, this, &TCustomSyntaxTreeView::UpdateTimerTick);
    // A zero interval fires once the pending events are handled, which lets input and painting in
    // between two slices. BuildSlice starts it again for each further slice.
    FSliceTimer->setInterval(0);
    FSliceTimer->setSingleShot(true);
    connect(FSliceTimer, &QTimer::timeout, this, [this] { BuildSlice(); });
    connect(this, &QTreeWidget::itemClicked, this, [this] { MemoCaretUpdate(false); });
}

TCustomSyntaxTreeView::~TCustomSyntaxTreeView()
{
    // Raised first, so that a notice arriving during the teardown cannot start a build: UpdateTree
    // and Finished both test it.
    FDestroying = true;
    FUpdateTimer->stop();
    FSliceTimer->stop();
    FOutline.reset();
    if (FSyntaxMemo) {
        disconnect(FMemoGone);
        FSyntaxMemo->RemoveClient(this);
    }
    // Deletes the items while this class's members still exist; the base destructor would do it
    // after they are gone.
    QTreeWidget::clear();
}

// ---- properties ---------------------------------------------------------------------------

void TCustomSyntaxTreeView::SetSyntaxMemo(TSyntMemoCore* Value)
{
    if (Value == FSyntaxMemo.data())
        return;
    // Both analyses are compared because two editors may share one. The tree then still fits and
    // is kept, along with its recorded edits.
    const TClientSyntAnalyzer* oldAnalysis = FSyntaxMemo ? FSyntaxMemo->SyntObj() : nullptr;
    if (FSyntaxMemo) {
        disconnect(FMemoGone);
        FSyntaxMemo->RemoveClient(this);
    }
    const TClientSyntAnalyzer* newAnalysis = Value ? Value->SyntObj() : nullptr;
    const bool cleared = !(oldAnalysis && oldAnalysis == newAnalysis);
    // Comes before the new editor is stored, so a build still running on the old one is told to
    // stop.
    if (cleared)
        Clear();
    FSyntaxMemo = Value;
    if (!Value)
        return;
    FMemoGone = connect(Value, &QObject::destroyed, this, &TCustomSyntaxTreeView::MemoDestroyed);
    Value->AddClient(this);
    // An analysis that is still running needs nothing here: the view is a client by now, and
    // Finished starts the build.
    if (cleared && newAnalysis && newAnalysis->IsFinished())
        UpdateTree();
}

void TCustomSyntaxTreeView::MemoDestroyed()
{
    // The destroyed signal comes from the QObject destructor, when the editor's own part is
    // already gone, so RemoveClient must not be called here.
    FSyntaxMemo = nullptr;
    // The ranges the tree was built from went with the editor.
    Clear();
}

void TCustomSyntaxTreeView::SetAutoSynchronize(bool Value)
{
    if (Value == FAutoSynchronize)
        return;
    FAutoSynchronize = Value;
    // Closed ranges go into FNodeRanges, where the caret is looked up, only while this option is
    // on. A tree built without it has to be rebuilt before SyncCaret can find its nodes.
    if (Value)
        UpdateTree();
}

void TCustomSyntaxTreeView::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex)
        return;
    FGroupIndex = Value;
    UpdateTree();
}

void TCustomSyntaxTreeView::SetMaxLevels(int Value)
{
    if (Value == FMaxLevels)
        return;
    FMaxLevels = Value;
    UpdateTree();
}

void TCustomSyntaxTreeView::SetAutoCollapse(bool Value)
{
    if (Value == FAutoCollapse)
        return;
    FAutoCollapse = Value;
    if (FAutoSynchronize)
        SyncCaret();
}

void TCustomSyntaxTreeView::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    setEditTriggers(Value ? QAbstractItemView::NoEditTriggers : QAbstractItemView::EditKeyPressed);
}

void TCustomSyntaxTreeView::SetImages(TImageList* Value) { FImages = Value; }

const TSyntaxFormat* TCustomSyntaxTreeView::Styles(int Index) const
{
    // An index outside the list gives null, which the delegate takes as no style. A returned
    // pointer stays valid until Clear, even when more styles are added, because the list holds
    // pointers to the formats.
    return Index >= 0 && Index < StyleCount() ? FStyles[size_t(Index)].get() : nullptr;
}

// ---- nodes --------------------------------------------------------------------------------

QTreeWidgetItem* TCustomSyntaxTreeView::AddNode(QTreeWidgetItem* Prn, const QString& Text, int ImageIdx)
{
    auto* item = new TSyntTreeItem;
    QString text = Text;
    text.replace(u'\t', u' ');
    item->setText(0, text);
    if (FImages && ImageIdx >= 0) {
        const QImage image = FImages->Image(ImageIdx);
        if (!image.isNull())
            item->setIcon(0, QIcon(QPixmap::fromImage(image)));
    }
    // Without a parent the item goes to the top level, whose names are kept in FRootNodes in place
    // of an item's Children.
    if (Prn) {
        Prn->addChild(item);
        const QString key = text.toCaseFolded();
        if (!AsItem(Prn)->Children.contains(key))
            AsItem(Prn)->Children.insert(key, item);
    } else {
        addTopLevelItem(item);
        const QString key = Text.toCaseFolded();
        if (!FRootNodes.contains(key))
            FRootNodes.insert(key, item);
    }
    return item;
}

QTreeWidgetItem* TCustomSyntaxTreeView::FindChild(QTreeWidgetItem* Prn, const QString& Name) const
{
    // Must fold case the same way as AddNode does, or existing names would not be found.
    const QString key = Name.toCaseFolded();
    return Prn ? AsItem(Prn)->Children.value(key, nullptr) : FRootNodes.value(key, nullptr);
}

TSyntNodeRange* TCustomSyntaxTreeView::AttachNodeData(QTreeWidgetItem* Node, int StartPos, int EndPos, int StyleIdx)
{
    auto data = std::make_unique<TSyntNodeRange>(StartPos, EndPos, StyleIdx);
    data->SetNode(Node);
    TSyntNodeRange* result = data.get();
    AsItem(Node)->Data = result;
    if (StyleIdx >= 0)
        Node->setData(0, StyleRole, StyleIdx);
    // FNodeRanges serves the lookup by caret position, so it gets only ranges with a known end.
    // Open ranges and group nodes, whose end is -1, are merely kept alive in FOpenedRanges and are
    // never selected by the caret.
    if (EndPos != -1 && FAutoSynchronize)
        FNodeRanges.Add(std::move(data));
    else
        FOpenedRanges.push_back(std::move(data));
    return result;
}

TSyntNodeRange* TCustomSyntaxTreeView::NodeData(QTreeWidgetItem* Node) const
{
    return Node ? AsItem(Node)->Data : nullptr;
}

int TCustomSyntaxTreeView::StyleIndexOf(const TSyntaxFormat* Style)
{
    if (!Style)
        return -1;
    // One copy per style: the nodes of one rule share it, and a rule edited later does not
    // repaint a tree built before.
    if (auto it = FStyleOf.find(Style); it != FStyleOf.end())
        return it->second;
    // The map is keyed by the rule's format while the list holds the copy. The index returned here
    // is what the item stores for the delegate.
    auto copy = std::make_unique<TSyntaxFormat>();
    copy->Assign(Style);
    FStyles.push_back(std::move(copy));
    const int index = int(FStyles.size()) - 1;
    FStyleOf.emplace(Style, index);
    return index;
}

void TCustomSyntaxTreeView::Clear()
{
    // Makes a running build stop at its next check, since its items are deleted below. BuildTree
    // has to lower the flag again after its own call.
    FBreakUpdate = true;
    FItemOf.clear();
    QTreeWidget::clear();
    FRootNodes.clear();
    FNodeRanges.Clear();
    FChanges.Clear();
    FOpenedRanges.clear();
    // The keys are addresses of the analysis's formats, so they must not outlive the tree built
    // from it.
    FStyleOf.clear();
    FStyles.clear();
}

// ---- building -----------------------------------------------------------------------------

void TCustomSyntaxTreeView::UpdateTree()
{
    // A running build is told to stop even when no new one can start yet. If the analysis is
    // unfinished, the old tree stays until Finished brings the next build.
    FBreakUpdate = true;
    FRepeatUpdate = false;
    TClientSyntAnalyzer* analysis = FSyntaxMemo ? FSyntaxMemo->SyntObj() : nullptr;
    if (!analysis || FDestroying) {
        Clear();
        return;
    }
    if (analysis->IsFinished())
        BuildTree();
}

void TCustomSyntaxTreeView::UpdateTimerTick()
{
    FUpdateTimer->stop();
    UpdateTree();
}

void TCustomSyntaxTreeView::BuildTree()
{
    // UpdateTree has already set FBreakUpdate, so the running build ends at its next check, and
    // EndBuild then starts the timer because of this flag.
    if (FUpdating) {
        FRepeatUpdate = true;
        return;
    }
    FUpdating = true;
    // Has to come before Clear, which deletes the items to be read and the edits that map their
    // positions to the present text.
    SaveTreeState();
    Clear();
    // Clear has just raised the flag; left up, it would make the first slice drop the build.
    FBreakUpdate = false;
    const TClientSyntAnalyzer* analysis = FSyntaxMemo->SyntObj();
    FBuildAnalysis = analysis;
    FBuildRangeCount = analysis->RangeCount();
    LoadProgress(0, FBuildRangeCount);

    FOutline = std::make_unique<TOutline>(*analysis, this);
    FOutline->MaxLevels = FMaxLevels;
    FOutline->GroupIndex = FGroupIndex;
    FOutline->OnSelectParentNode = [this](StructureNode*& Parent, const TTextRange* Range) {
        if (!OnSelectParentNode)
            return;
        // The outline's root has no parent and no item of its own, so it is shown to the host as a
        // null node, which stands for the top level.
        QTreeWidgetItem* node = Parent && Parent->Parent ? FItemOf[Parent] : nullptr;
        QTreeWidgetItem* before = node;
        DoSelectParentNode(node, const_cast<TTextRange*>(Range));
        if (node == before)
            return;
        // The outline follows the item the host chose.
        Parent = FOutline->Root();
        // The map leads from outline node to item, so the way back is a search. An item this build
        // did not make, or null, leaves the range under the root.
        for (const auto& [outline, item] : FItemOf)
            if (item == node)
                Parent = const_cast<StructureNode*>(outline);
    };
    auto addItem = [this](StructureNode* Node, bool Group, const TTextRange* Range) {
        QTreeWidgetItem* parent = Node->Parent && Node->Parent->Parent ? FItemOf[Node->Parent] : nullptr;
        QTreeWidgetItem* item = AddNode(parent, Node->Text, Group ? -1 : Node->ImageIndex);
        if (Group && Node->ImageIndex >= 0 && FImages) {
            const QImage image = FImages->Image(Node->ImageIndex);
            if (!image.isNull())
                item->setIcon(0, QIcon(QPixmap::fromImage(image)));
        }
        // Entered before any child is added, as children find their parent item through this map.
        FItemOf[Node] = item;
        // The data is attached before the host's event runs, so a handler can already read
        // NodeData. A group passes -1 as its end, whatever its outline node holds.
        AttachNodeData(item, Node->StartPos, Group ? -1 : Node->EndPos, StyleIndexOf(Node->Style));
        if (Group)
            DoCreateGroupNode(item, const_cast<TTextRange*>(Range));
        else
            DoCreateTreeNode(item, const_cast<TTextRange*>(Range));
    };
    FOutline->OnCreateTreeNode = [addItem](StructureNode* Node, const TTextRange* Range) {
        addItem(Node, false, Range);
    };
    FOutline->OnCreateGroupNode = [addItem](StructureNode* Node, const TTextRange* Range) {
        addItem(Node, true, Range);
    };
    // Nothing has been added yet at this point: a caller of UpdateTree sees an empty tree until
    // the event loop runs the slices.
    FSliceTimer->start();
}

// The order of the tests matters: the editor is checked before it is asked for its analysis, and
// FBuildAnalysis is read through only once it proves to be the one the editor still has.
bool TCustomSyntaxTreeView::BuildStillValid() const
{
    // The ranges the walk holds are only valid while the editor, its analysis and that
    // analysis's pass are the ones the build started from.
    return !FBreakUpdate && !FDestroying && FSyntaxMemo && FSyntaxMemo->SyntObj() == FBuildAnalysis &&
           FBuildAnalysis->IsFinished() && FBuildAnalysis->RangeCount() == FBuildRangeCount;
}

bool TCustomSyntaxTreeView::BuildSlice()
{
    // A tick may still arrive when no build is running.
    if (!FUpdating || !FOutline)
        return false;
    // The editor may have changed since the last slice, so this comes before the walk touches a
    // range.
    if (!BuildStillValid()) {
        EndBuild();
        return false;
    }
    try {
        const QDeadlineTimer deadline(15);
        int handled = 0;
        // Keeps the view from repainting for each added item. Every way out of the loop, the
        // exceptions included, has to switch updates on again.
        setUpdatesEnabled(false);
        while (FOutline->Step()) {
            // A host's event may have edited the text or cleared the tree.
            if (FBreakUpdate)
                break;
            // With FSliceRanges at 3 the loop ends after the third step; at 0 it ends with the
            // first step that finishes past the 15 ms. Either way a slice makes at least one step,
            // so a build always advances.
            if (FSliceRanges > 0 ? ++handled >= FSliceRanges : deadline.hasExpired())
                break;
        }
        setUpdatesEnabled(true);
        // Asked again because the host's events ran during the steps and may have changed the
        // editor or its text.
        if (!BuildStillValid()) {
            EndBuild();
            return false;
        }
        if (!FOutline->Done()) {
            LoadProgress(FOutline->Index() + 1, FBuildRangeCount);
            FSliceTimer->start();
            return true;
        }
        // Inside the try block, so an exception from the host's OnTreeUpdated is caught as well.
        // EndBuild can follow a half-done FinishBuild, since resetting the walk twice does no
        // harm.
        FinishBuild();
    } catch (const std::exception& e) {
        setUpdatesEnabled(true);
        ReportBuildFault(typeid(e).name(), QString::fromUtf8(e.what()));
        EndBuild();
    } catch (...) {
        setUpdatesEnabled(true);
        ReportBuildFault("unknown", QStringLiteral("not a standard exception"));
        EndBuild();
    }
    return false;
}

void TCustomSyntaxTreeView::ReportBuildFault(const char* Kind, const QString& Message)
{
    // A host's event or a rule's format that throws would do so on every rebuild; the log
    // gets each kind once, and the tree keeps what was built.
    static QSet<QString> reported;
    // The set is static, so a kind reported by one view is not logged again by another.
    const QString kind = QString::fromLatin1(Kind);
    if (reported.contains(kind))
        return;
    reported.insert(kind);
    qWarning("Syntax tree build stopped (%s): %s", Kind, qPrintable(Message));
}

void TCustomSyntaxTreeView::EndBuild()
{
    // Read before the flag is lowered, so the host gets the closing progress call only if a build
    // was under way.
    const bool running = FUpdating;
    FSliceTimer->stop();
    FOutline.reset();
    FBuildAnalysis = nullptr;
    FUpdating = false;
    // A total of 0: nothing is being built any more, so a host's progress display ends
    // with the build even when it did not finish.
    if (running && !FDestroying)
        LoadProgress(0, 0);
    // Goes through the timer rather than building at once; UpdateTree lowers FRepeatUpdate when it
    // fires.
    if (FRepeatUpdate && !FDestroying)
        FUpdateTimer->start();
}

void TCustomSyntaxTreeView::FinishBuild()
{
    FOutline.reset();
    FBuildAnalysis = nullptr;
    // Clear emptied FChanges and an edit would have stopped the build, so the new nodes' positions
    // compare directly with the saved ones.
    RestoreTreeState();
    // Equal numbers report a completed build, whereas EndBuild reports 0 of 0 for a dropped one.
    LoadProgress(FBuildRangeCount, FBuildRangeCount);
    FUpdating = false;
    // With another build due, sorting this tree would be wasted work.
    if (FRepeatUpdate)
        FUpdateTimer->start();
    else if (isSortingEnabled())
        sortItems(0, Qt::AscendingOrder);
    // Runs after the state is restored, so with AutoSynchronize on the node at the caret wins over
    // the one selected before.
    SyncCaret();
    DoTreeUpdated();
}

void TCustomSyntaxTreeView::LoadProgress(int Current, int Total)
{
    if (OnLoadProgress)
        OnLoadProgress(this, Current, Total);
}

// ---- tree state across builds -------------------------------------------------------------

int TCustomSyntaxTreeView::NodeIdentity(QTreeWidgetItem* Node, int AbsoluteIndex) const
{
    if (!Node)
        return 0;
    // A node is recognised across builds by its start in the present text, as the items themselves
    // are new each time. An item without data has only its place in display order: the one at
    // index 4 gives -4.
    if (const TSyntNodeRange* data = NodeData(Node))
        return FChanges.OldToCur(data->StartPos());
    return -AbsoluteIndex;
}

namespace {

// Every item in display order (parents before children).
void CollectItems(QTreeWidgetItem* Item, QList<QTreeWidgetItem*>& List)
{
    List << Item;
    for (int i = 0; i < Item->childCount(); ++i)
        CollectItems(Item->child(i), List);
}

QList<QTreeWidgetItem*> AllItems(QTreeWidget* Tree)
{
    QList<QTreeWidgetItem*> list;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        CollectItems(Tree->topLevelItem(i), list);
    return list;
}

}  // namespace

void TCustomSyntaxTreeView::SaveTreeState()
{
    // A build that was dropped left the state of the last whole tree waiting; the partial
    // tree it left would only lose the expansions the user made.
    if (FSavedStCount > 0)
        return;
    // The three saved values belong together and are filled in one pass, with n counted the same
    // way as in RestoreTreeState.
    FExpItems.clear();
    const QList<QTreeWidgetItem*> items = AllItems(this);
    QTreeWidgetItem* top = itemAt(0, 0);
    FSelNodeStrt = 0;
    FTopItemStrt = 0;
    for (int n = 0; n < items.size(); ++n) {
        QTreeWidgetItem* item = items[n];
        if (item->isExpanded() && NodeData(item))
            FExpItems << NodeIdentity(item, n);
        if (item == currentItem())
            FSelNodeStrt = NodeIdentity(item, n);
        if (item == top)
            FTopItemStrt = NodeIdentity(item, n);
    }
    // Marks the state as waiting. RestoreTreeState takes the mark off, and until then further
    // builds keep this state.
    ++FSavedStCount;
}

void TCustomSyntaxTreeView::RestoreTreeState()
{
    const QList<QTreeWidgetItem*> items = AllItems(this);
    const QSet<int> expanded(FExpItems.begin(), FExpItems.end());
    QTreeWidgetItem* selected = nullptr;
    QTreeWidgetItem* top = nullptr;
    for (int n = 0; n < items.size(); ++n) {
        QTreeWidgetItem* item = items[n];
        const int id = NodeIdentity(item, n);
        if (NodeData(item) && expanded.contains(id))
            item->setExpanded(true);
        // A saved value of 0 or less also matches by index, so -4 finds the item at index 4. When
        // nothing was selected the value is 0, and the first item is chosen.
        if (!selected && (id == FSelNodeStrt || (FSelNodeStrt <= 0 && n == -FSelNodeStrt)))
            selected = item;
        // Unlike the selection, a saved 0 is skipped here, and the view is not scrolled.
        if (!top && FTopItemStrt != 0 && (id == FTopItemStrt || (FTopItemStrt < 0 && n == -FTopItemStrt)))
            top = item;
    }
    if (selected)
        setCurrentItem(selected);
    // Comes after setCurrentItem, which may scroll by itself, so the former top item decides the
    // final position.
    if (top)
        scrollToItem(top, QAbstractItemView::PositionAtTop);
    horizontalScrollBar()->setValue(0);
    if (FSavedStCount > 0)
        --FSavedStCount;
}

// ---- following the editor -----------------------------------------------------------------

void TCustomSyntaxTreeView::Finished()
{
    if (!FSyntaxMemo || FDestroying)
        return;
    // A new pass may hold other range objects than the ones a running build walks.
    if (FUpdating)
        FBreakUpdate = true;
    FUpdateTimer->start();
}

void TCustomSyntaxTreeView::TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange)
{
    Q_UNUSED(Sender)
    Q_UNUSED(LineChange)
    if (Pos == -1) {
        // A position of -1 names no single edit that could be recorded, so the whole tree is
        // brought up to date instead.
        UpdateTree();
        return;
    }
    // The tree stays as it is and only the edit is noted, which lets clicks and the caret still
    // find the right places until the next build.
    FChanges.Add(Pos, Count);
    FBreakUpdate = true;
    // Restarting now would read an outdated analysis; the next Finished starts the timer.
    FRepeatUpdate = false;
}

bool TCustomSyntaxTreeView::CaretPosChanged()
{
    SyncCaret();
    return false;
}

void TCustomSyntaxTreeView::SyncCaret()
{
    if (!FSyntaxMemo || !FAutoSynchronize || !isVisible())
        return;
    // Remembers that the sync was skipped for lack of room, so resizeEvent makes up for it once
    // the view has a size. A hidden view is handled by showEvent.
    FNullWidth = width() == 0 || height() == 0;
    if (FNullWidth)
        return;
    QList<TRange*> found;
    // The nodes hold positions of build time, so the caret is mapped back to them rather than
    // every node forward.
    FNodeRanges.GetRangesAtPos(found, FChanges.CurToOld(FSyntaxMemo->CaretStrPos()));
    QTreeWidgetItem* node = nullptr;
    // The cast holds because AttachNodeData is what fills this collection, with TSyntNodeRange
    // objects.
    if (!found.isEmpty())
        node = static_cast<TSyntNodeRange*>(found.last())->Node();
    if (node) {
        setCurrentItem(node);
        scrollToItem(node);
    }
    // Applies even when no node was found at the caret: the path to the current item then stays
    // open.
    if (FAutoCollapse)
        CollapseOthers(currentItem());
}

void TCustomSyntaxTreeView::CollapseOthers(QTreeWidgetItem* Keep)
{
    // Holds the item and its ancestors. With a null Keep the set is empty, and the whole tree is
    // collapsed.
    QSet<QTreeWidgetItem*> keep;
    for (QTreeWidgetItem* p = Keep; p; p = p->parent())
        keep.insert(p);
    for (QTreeWidgetItem* item : AllItems(this))
        if (item->isExpanded() && !keep.contains(item))
            item->setExpanded(false);
}

void TCustomSyntaxTreeView::MemoCaretUpdate(bool AutoFocus)
{
    QTreeWidgetItem* node = currentItem();
    TSyntMemoCore* memo = FSyntaxMemo.data();
    if (!node || !memo || FClickAction == staNone || FClickAction == staDefault)
        return;
    const TSyntNodeRange* data = NodeData(node);
    // A negative start marks a group node, which has no place in the text to go to.
    if (!data || data->StartPos() < 0)
        return;
    // The edits since the build may have shortened the text below the node's old range.
    const int length = memo->TextLength();
    const bool closed = data->EndPos() != -1;
    // The end is clamped to no less than the start, so the selection length is never negative.
    // With a text of 100 characters, positions 80 and 130 become 80 and 100, which selects 20. An
    // open range has no end, so both are the same.
    const int s = std::clamp(FChanges.OldToCur(data->StartPos()), 0, length);
    const int e = closed ? std::clamp(FChanges.OldToCur(data->EndPos()), s, length) : s;
    // The caret goes to the end, but the first line of the block is put at the top, so the view
    // starts where the range does.
    if (FClickAction == staSelectEnd) {
        memo->SetCaretStrPos(e);
        memo->SetTopLine(memo->StrPosToCaretPos(TextPos(s)).Y);
    } else {
        memo->SetCaretStrPos(s);
        memo->SetTopLine(memo->CaretPos().Y);
    }
    // An open range only moves the caret, even for the two selecting actions.
    if (closed && (FClickAction == staSelect || FClickAction == staSelectEnd))
        memo->SetSelection(s, e - s, true);
    if (AutoFocus && memo->Host())
        memo->Host()->SetFocus();
}

// ---- events -------------------------------------------------------------------------------

void TCustomSyntaxTreeView::DoTreeUpdated()
{
    if (OnTreeUpdated)
        OnTreeUpdated(this);
}

void TCustomSyntaxTreeView::DoCreateTreeNode(QTreeWidgetItem* Node, TTextRange* Range)
{
    if (OnCreateTreeNode)
        OnCreateTreeNode(this, Node, Range);
}

void TCustomSyntaxTreeView::DoCreateGroupNode(QTreeWidgetItem* Node, TTextRange* Range)
{
    if (OnCreateGroupNode)
        OnCreateGroupNode(this, Node, Range);
}

void TCustomSyntaxTreeView::DoSelectParentNode(QTreeWidgetItem*& Node, TTextRange* Range)
{
    if (OnSelectParentNode)
        OnSelectParentNode(this, Range, Node);
}

bool TCustomSyntaxTreeView::AcceptRange(TTextRange* Range)
{
    const TTagBlockCondition* rule = Range->Rule();
    // The group index is a set of bits, and 0 shows all groups. With 6, a rule of group 2 is shown
    // because they share a bit, while one of group 1 is not.
    bool accept = rule && rule->DisplayInTree() && (FGroupIndex == 0 || (FGroupIndex & rule->GroupIndex()) != 0);
    // The host has the last word and can show a range the rule would hide, but it is not asked
    // about ranges without a rule.
    if (rule && OnAcceptRange)
        OnAcceptRange(this, Range, accept);
    return accept;
}

void TCustomSyntaxTreeView::DblClick() { MemoCaretUpdate(true); }

void TCustomSyntaxTreeView::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton) {
        QTreeWidget::mouseDoubleClickEvent(Event);
        return;
    }
    const TSyntNodeRange* data = NodeData(currentItem());
    // The base class expands or collapses the node. With dceNoAction that happens only when the
    // double click has no other use: the click action is staDefault, or the node has no place in
    // the text.
    const bool own = FDblClickExpand == dceAlways ||
                     (FDblClickExpand == dceNoAction &&
                      (FClickAction == staDefault || !currentItem() || !data || data->StartPos() < 0));
    if (own)
        QTreeWidget::mouseDoubleClickEvent(Event);
    else
        Event->accept();
    // Called whether or not the node was expanded; DblClick decides by itself if there is anything
    // to do in the editor.
    DblClick();
}

void TCustomSyntaxTreeView::resizeEvent(QResizeEvent* Event)
{
    QTreeWidget::resizeEvent(Event);
    // The flag is set only by a sync that found no room, so ordinary resizing does not pull the
    // selection back to the caret.
    if (FNullWidth)
        SyncCaret();
}

void TCustomSyntaxTreeView::showEvent(QShowEvent* Event)
{
    QTreeWidget::showEvent(Event);
    SyncCaret();
}

// ---- moving blocks ------------------------------------------------------------------------

TTextRange* TCustomSyntaxTreeView::RangeOfNode(QTreeWidgetItem* Node) const
{
    const TSyntNodeRange* data = NodeData(Node);
    TClientSyntAnalyzer* analysis = FSyntaxMemo ? FSyntaxMemo->SyntObj() : nullptr;
    // Only a finished analysis has ranges that match the text as it is now.
    if (!data || data->StartPos() < 0 || !analysis || !analysis->IsFinished())
        return nullptr;
    // May be null if the text no longer has a range there, which CanDropOn checks for.
    return analysis->RangeAtPos(FChanges.OldToCur(data->StartPos()));
}

bool TCustomSyntaxTreeView::CanDropOn(QTreeWidgetItem* Target) const
{
    // A tree still being built is incomplete, and its nodes are about to change, so no move starts
    // from it.
    if (!FSyntaxMemo || FSyntaxMemo->ReadOnly() || FUpdating)
        return false;
    const TTextRange* source = RangeOfNode(currentItem());
    const TTextRange* target = RangeOfNode(Target);
    // The source needs a known end to be cut out, but the target only gives the place in front of
    // it and may be open. Sharing a parent keeps a block from being moved into itself or to
    // another level.
    return source && source->IsClosed() && target && target != source && target->Parent() == source->Parent();
}

bool TCustomSyntaxTreeView::DropOn(QTreeWidgetItem* Target)
{
    if (!CanDropOn(Target))
        return false;
    TSyntMemoCore* memo = FSyntaxMemo.data();
    const TClientSyntAnalyzer* analysis = memo->SyntObj();
    const TTextRange* source = RangeOfNode(currentItem());
    const TTextRange* target = RangeOfNode(Target);
    // The block runs up to the next token, so the blank and line break after it move too.
    const int from = analysis->Tags(source->StartIdx()).StartPos();
    const int last = source->EndIdx();
    // If the source ends with token 9 and token 10 starts at 260, the block runs to 260. After the
    // last token of the text there is no next start, so that token's own end is used.
    const int to = last + 1 < analysis->TagCount() ? analysis->Tags(last + 1).StartPos()
                                                   : analysis->Tags(last).EndPos();
    // All positions are read before the text is touched, because the edit makes the ranges and
    // tokens out of date.
    const int dest = analysis->Tags(target->StartIdx()).StartPos();
    // Groups the selection, the move and the caret change into one update of the editor.
    memo->BeginUpdate();
    memo->SetSelection(from, to - from, false);
    memo->MoveText(memo->StrPosToCaretPos(TextPos(dest)), false);
    const int moved = memo->SelStart();
    memo->SetCaretStrPos(moved);
    memo->EndUpdate(true);
    // A refused move (read-only text, a veto) leaves the selection where it was.
    return moved != from;
}

void TCustomSyntaxTreeView::dragEnterEvent(QDragEnterEvent* Event)
{
    // The drag from startDrag carries plain text, which the base class would not accept as tree
    // items, so the view's own drags are let in here.
    if (Event->source() == this)
        Event->acceptProposedAction();
    else
        QTreeWidget::dragEnterEvent(Event);
}

void TCustomSyntaxTreeView::dragMoveEvent(QDragMoveEvent* Event)
{
    QTreeWidgetItem* target = itemAt(Event->position().toPoint());
    if (Event->source() == this && CanDropOn(target))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TCustomSyntaxTreeView::dropEvent(QDropEvent* Event)
{
    // The items never move by themselves: the text moves, and the tree follows the next
    // analysis.
    QTreeWidgetItem* target = itemAt(Event->position().toPoint());
    // DropOn checks the target again, as the analysis may have changed since the last drag move.
    if (Event->source() == this && DropOn(target))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TCustomSyntaxTreeView::startDrag(Qt::DropActions SupportedActions)
{
    Q_UNUSED(SupportedActions)
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    // Not the list's own drag: that one takes the dragged rows out after a move, and the
    // rows here only follow the text.
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    // Carries only the node's caption; the block to move is found from the current item when the
    // drop arrives.
    data->setText(item->text(0));
    drag->setMimeData(data);
    // Runs until the drop is over. The result is not needed, since dropEvent does the whole move,
    // and Qt deletes the drag object and its data afterwards.
    drag->exec(Qt::MoveAction);
}
