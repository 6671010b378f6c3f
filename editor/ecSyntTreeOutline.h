#pragma once
// The outline a structure view shows for an analysis: one node per accepted text range,
// nested as the ranges nest, under the group nodes that the rules' group paths name.
// Built without widgets, so the tree view, the dump tool and tests share one walk. The
// walk goes one range per step, so a view can spread a long build over many event-loop
// turns and drop it when the text changes under it.

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TClientSyntAnalyzer;
class TSyntaxFormat;
class TTagBlockCondition;
class TTextRange;

struct StructureNode {
    QString Text;
    // Range nodes: the start of the range's first token and the end of its last one (-1
    // while the range is open). Group nodes: -1, -2, ... in creation order, end -1.
    int StartPos = -1;
    int EndPos = -1;
    bool IsGroup = false;
    int ImageIndex = -1;
    // The rule's tree style for this node, owned by the rule; none without one.
    TSyntaxFormat* Style = nullptr;
    StructureNode* Parent = nullptr;
    std::vector<std::unique_ptr<StructureNode>> Children;

    // The first child of that name, case ignored; none when there is none.
    StructureNode* FindChild(const QString& Name) const;
    // Appends a child.
    StructureNode* Add(const QString& Name, int Start);
    // 0 for a top-level node (a child of the root).
    int Level() const;

private:
    QHash<QString, StructureNode*> FChildIndex;
};

class TSyntTreeOutline {
public:
    // The root (no text) is owned by the outline until taken; the analysis must stay
    // unchanged while steps are taken.
    explicit TSyntTreeOutline(const TClientSyntAnalyzer& Analysis);
    virtual ~TSyntTreeOutline();
    TSyntTreeOutline(const TSyntTreeOutline&) = delete;
    TSyntTreeOutline& operator=(const TSyntTreeOutline&) = delete;

    // The deepest level that gets nodes counts from 1; 0 for no limit.
    int MaxLevels = 0;
    // A bit mask: a range shows when 0, or when its rule's group index shares a bit with it.
    int GroupIndex = 0;

    // Whether a range gets a node: its rule is shown in trees and passes GroupIndex; then
    // OnAcceptRange (for ranges with a rule) may change the answer.
    virtual bool AcceptRange(const TTextRange* Range) const;
    std::function<void(const TTextRange* Range, bool& Accept)> OnAcceptRange;
    // May put a range under another parent (the root: the top level).
    std::function<void(StructureNode*& Parent, const TTextRange* Range)> OnSelectParentNode;
    // A node was added: a range node with its range, or a group node with the range
    // whose group path made it.
    std::function<void(StructureNode* Node, const TTextRange* Range)> OnCreateTreeNode;
    std::function<void(StructureNode* Node, const TTextRange* Range)> OnCreateGroupNode;

    // Handles the next range (or closes the innermost open one); false once all are done.
    bool Step();
    bool Done() const;
    void Run();
    // The index of the range handled last, for progress.
    int Index() const { return FIndex; }
    int RangeCount() const;

    StructureNode* Root() const { return FRoot.get(); }
    std::unique_ptr<StructureNode> TakeRoot() { return std::move(FRoot); }

private:
    struct TFrame {
        const TTextRange* Range;
        StructureNode* Node;
        StructureNode* Parent;
    };

    // Adds range FIndex under Parent; a closed range that got a node opens a frame.
    void AddRange(StructureNode* Parent);
    StructureNode* GroupNode(StructureNode* Parent, const TTextRange* Range);

    const TClientSyntAnalyzer& FAnalysis;
    std::unique_ptr<StructureNode> FRoot;
    std::vector<TFrame> FFrames;
    int FIndex = -1;
    int FNextGroupId = -1;
};

// The whole outline of an analysis whose block rules have all run.
std::unique_ptr<StructureNode> BuildStructureTree(const TClientSyntAnalyzer& Analysis);

// A group path split at "\", a doubled "\\" standing for one backslash in a component.
std::vector<QString> GroupPathComponents(const QString& Path);
