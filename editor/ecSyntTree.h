#pragma once
// The syntax tree view: the text ranges of an editor's analysis as an outline that follows
// the editor. It rebuilds itself shortly after each finished analysis, in time slices on
// the event loop so a long document never freezes the window, and drops a build as soon as
// the text changes under it. It selects the node of the range at the caret, moves the
// caret or selects text when a node is clicked, and moves sibling blocks of text when a
// node is dragged onto another (through the editor, so the move undoes as one step).

#include "editor/ecSyntTreeOutline.h"
#include "engine/ecLists.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_clients.h"
#include "platform/ImageList.h"

#include <QPointer>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QTimer;
class TSyntaxFormat;
class TSyntMemoCore;
class TSyntTreeNode;

// The data of a node: its range's positions as they were when the tree was built (end -1
// for an open range and for a group node; group nodes count -1, -2, ... as identities).
class TSyntNodeRange : public TRange {
public:
    TSyntNodeRange(int AStartPos, int AEndPos, int AStyleIdx)
        : TRange(AStartPos, AEndPos), FStyleIdx(AStyleIdx)
    {
    }
    QTreeWidgetItem* Node() const { return FNode; }
    void SetNode(QTreeWidgetItem* Value) { FNode = Value; }
    // Index into the view's styles; -1 without a style.
    int StyleIdx() const { return FStyleIdx; }

private:
    QTreeWidgetItem* FNode = nullptr;
    int FStyleIdx;
};

class TCustomSyntaxTreeView : public QTreeWidget,
                              public IecSyntClient,
                              public IecSyntMemoClient,
                              public IecTextClient {
    Q_OBJECT

public:
    enum TSyntaxTreeAction { staNone, staDefault, staMoveCaret, staSelect, staSelectEnd };
    Q_ENUM(TSyntaxTreeAction)
    enum TDblClickExpand { dceIgnore, dceAlways, dceNoAction };
    Q_ENUM(TDblClickExpand)

    using TCreateTreeNodeEvent = std::function<void(QObject* Sender, QTreeWidgetItem* Node, TTextRange* Range)>;
    using TAcceptRangeEvent = std::function<void(QObject* Sender, TTextRange* Range, bool& Accept)>;
    using TTreeLoadProgressEvent = std::function<void(QObject* Sender, int Current, int Total)>;
    using TSelectParentNodeEvent =
        std::function<void(QObject* Sender, TTextRange* Range, QTreeWidgetItem*& Node)>;
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TCustomSyntaxTreeView(QWidget* Parent = nullptr);
    ~TCustomSyntaxTreeView() override;

    // The editor the view follows; none leaves the tree empty.
    TSyntMemoCore* SyntaxMemo() const { return FSyntaxMemo.data(); }
    void SetSyntaxMemo(TSyntMemoCore* Value);
    TSyntaxTreeAction ClickAction() const { return FClickAction; }
    void SetClickAction(TSyntaxTreeAction Value) { FClickAction = Value; }
    bool AutoSynchronize() const { return FAutoSynchronize; }
    void SetAutoSynchronize(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    int MaxLevels() const { return FMaxLevels; }
    void SetMaxLevels(int Value);
    bool AutoCollapse() const { return FAutoCollapse; }
    void SetAutoCollapse(bool Value);
    TDblClickExpand DblClickExpand() const { return FDblClickExpand; }
    void SetDblClickExpand(TDblClickExpand Value) { FDblClickExpand = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // The images of nodes (a rule's tree item and group images index it); not owned.
    TImageList* Images() const { return FImages.data(); }
    void SetImages(TImageList* Value);

    // Rebuilds from the editor's analysis when it is finished (else its finished notice
    // will); empties the tree without an editor or analysis.
    void UpdateTree();
    // Empties the tree and stops a running build at its next slice.
    void Clear();
    // Moves the editor to the selected node's range as ClickAction says; with AutoFocus
    // the editor takes the keyboard focus.
    void MemoCaretUpdate(bool AutoFocus);

    QTreeWidgetItem* AddNode(QTreeWidgetItem* Prn, const QString& Text, int ImageIdx);
    QTreeWidgetItem* FindChild(QTreeWidgetItem* Prn, const QString& Name) const;
    TSyntNodeRange* AttachNodeData(QTreeWidgetItem* Node, int StartPos, int EndPos, int StyleIdx);
    TSyntNodeRange* NodeData(QTreeWidgetItem* Node) const;
    int StyleCount() const { return int(FStyles.size()); }
    const TSyntaxFormat* Styles(int Index) const;

    bool Updating() const { return FUpdating; }
    bool BreakUpdate() const { return FBreakUpdate; }
    bool RepeatUpdate() const { return FRepeatUpdate; }
    // Edits since the tree was built.
    const TChangeFixer& Changes() const { return FChanges; }

    // The two timers, exposed so tests drive them instead of waiting: the 500 ms rebuild
    // delay and the zero-delay slice of a running build.
    QTimer* UpdateTimer() const { return FUpdateTimer; }
    QTimer* SliceTimer() const { return FSliceTimer; }
    void UpdateTimerTick();
    // Builds for one slice; true when another slice is due.
    bool BuildSlice();
    // At most this many ranges per slice (0: a few milliseconds' worth).
    void SetSliceRanges(int Value) { FSliceRanges = Value; }

    // Moving blocks: whether the selected node's block may go in front of Target's, and
    // doing it through the editor.
    bool CanDropOn(QTreeWidgetItem* Target) const;
    bool DropOn(QTreeWidgetItem* Target);

    // Selects the node of the range at the caret.
    void SyncCaret();

    // ---- client notices from the editor ----
    void FormatChanged() override {}
    void Finished() override;
    void TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) override;
    bool CaretPosChanged() override;

    TNotifyEvent OnTreeUpdated;
    TAcceptRangeEvent OnAcceptRange;
    TTreeLoadProgressEvent OnLoadProgress;
    TCreateTreeNodeEvent OnCreateTreeNode;
    TCreateTreeNodeEvent OnCreateGroupNode;
    TSelectParentNodeEvent OnSelectParentNode;

protected:
    virtual void DoTreeUpdated();
    virtual void DoCreateTreeNode(QTreeWidgetItem* Node, TTextRange* Range);
    virtual void DoCreateGroupNode(QTreeWidgetItem* Node, TTextRange* Range);
    virtual void DoSelectParentNode(QTreeWidgetItem*& Node, TTextRange* Range);
    virtual bool AcceptRange(TTextRange* Range);
    virtual void DblClick();

    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    void startDrag(Qt::DropActions SupportedActions) override;

private:
    class TOutline;
    friend class TOutline;

    void BuildTree();
    void FinishBuild();
    // Ends a build without finishing it; the saved tree state waits for the next build.
    void EndBuild();
    bool BuildStillValid() const;
    void SaveTreeState();
    void RestoreTreeState();
    int NodeIdentity(QTreeWidgetItem* Node, int AbsoluteIndex) const;
    int StyleIndexOf(const TSyntaxFormat* Style);
    void LoadProgress(int Current, int Total);
    void MemoDestroyed();
    void CollapseOthers(QTreeWidgetItem* Keep);
    TTextRange* RangeOfNode(QTreeWidgetItem* Node) const;
    void ReportBuildFault(const char* Kind, const QString& Message);

    QPointer<TSyntMemoCore> FSyntaxMemo;
    QMetaObject::Connection FMemoGone;
    TSyntaxTreeAction FClickAction = staSelect;
    bool FBreakUpdate = false;
    bool FUpdating = false;
    bool FRepeatUpdate = false;
    bool FAutoSynchronize = false;
    bool FDestroying = false;
    QHash<QString, QTreeWidgetItem*> FRootNodes;
    int FGroupIndex = 0;
    TRangeCollection FNodeRanges;
    TChangeFixer FChanges;
    std::vector<std::unique_ptr<TSyntNodeRange>> FOpenedRanges;
    std::vector<std::unique_ptr<TSyntaxFormat>> FStyles;
    std::unordered_map<const TSyntaxFormat*, int> FStyleOf;
    QTimer* FUpdateTimer;
    QTimer* FSliceTimer;
    QList<int> FExpItems;
    int FSelNodeStrt = 0;
    int FTopItemStrt = 0;
    int FSavedStCount = 0;
    bool FAutoCollapse = false;
    bool FNullWidth = false;
    int FMaxLevels = 0;
    TDblClickExpand FDblClickExpand = dceNoAction;
    bool FReadOnly = true;
    QPointer<TImageList> FImages;

    // The running build: the walk, the analysis it reads and how many ranges that had.
    std::unique_ptr<TOutline> FOutline;
    const TClientSyntAnalyzer* FBuildAnalysis = nullptr;
    int FBuildRangeCount = 0;
    int FSliceRanges = 0;
    std::unordered_map<const StructureNode*, QTreeWidgetItem*> FItemOf;
};

// The published form of the view.
class TSyntaxTreeView : public TCustomSyntaxTreeView {
    Q_OBJECT
    Q_PROPERTY(TSyntaxTreeAction ClickAction READ ClickAction WRITE SetClickAction)
    Q_CLASSINFO("default:ClickAction", "staSelect")
    Q_PROPERTY(bool AutoSynchronize READ AutoSynchronize WRITE SetAutoSynchronize)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_CLASSINFO("default:GroupIndex", "0")
    Q_PROPERTY(bool AutoCollapse READ AutoCollapse WRITE SetAutoCollapse)
    Q_CLASSINFO("default:AutoCollapse", "False")
    Q_PROPERTY(int MaxLevels READ MaxLevels WRITE SetMaxLevels)
    Q_CLASSINFO("default:MaxLevels", "0")
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_CLASSINFO("default:ReadOnly", "True")

public:
    Q_INVOKABLE explicit TSyntaxTreeView(QWidget* Parent = nullptr) : TCustomSyntaxTreeView(Parent) {}
};
