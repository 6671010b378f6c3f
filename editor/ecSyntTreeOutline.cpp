/*
 * Turns the analyzer's flat list of ranges into a tree, one range per Step. FFrames is a stack of
 * closed ranges that got a node and may still enclose the next one. Step picks a parent from it,
 * then AddRange filters the range, asks GroupNode for the group to put it under, checks the depth
 * and creates the node. FIndex is the shared cursor: Step advances it, and AddRange moves it on
 * past a subtree that is too deep. After TakeRoot has moved the tree out, Step returns false and
 * Done returns true.
 */
#include "editor/ecSyntTreeOutline.h"

#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_rules.h"

StructureNode* StructureNode::FindChild(const QString& Name) const
{
    // The key is folded just as Add folds it; the two must stay alike or lookups miss.
    return FChildIndex.value(Name.toCaseFolded(), nullptr);
}

StructureNode* StructureNode::Add(const QString& Name, int Start)
{
    auto node = std::make_unique<StructureNode>();
    node->Text = Name;
    node->StartPos = Start;
    node->Parent = this;
    // The first node of a name keeps it: later group paths reach the same node.
    const QString key = node->Text.toCaseFolded();
    // The index holds bare pointers. They stay valid as Children grows, because the vector moves
    // the unique_ptrs and not the nodes.
    if (!FChildIndex.contains(key))
        FChildIndex.insert(key, node.get());
    Children.push_back(std::move(node));
    return Children.back().get();
}

int StructureNode::Level() const
{
    // Starting at -1 cancels the step that counts the root, so a child of the root gets 0 and the
    // root itself -1.
    int level = -1;
    for (const StructureNode* p = Parent; p; p = p->Parent)
        ++level;
    return level;
}

std::vector<QString> GroupPathComponents(const QString& Path)
{
    std::vector<QString> parts;
    QString part;
    // Reads left to right, so in a run of three backslashes the first two make a literal one and
    // the third separates. The path a\b\\c gives "a" and "b\c". A leading or trailing separator
    // leaves an empty component, which GroupNode reads as a jump to the root.
    for (qsizetype i = 0; i < Path.size(); ++i) {
        if (Path[i] != u'\\') {
            part += Path[i];
        } else if (i + 1 < Path.size() && Path[i + 1] == u'\\') {
            part += u'\\';
            ++i;
        } else {
            parts.push_back(part);
            part.clear();
        }
    }
    parts.push_back(part);
    return parts;
}

TSyntTreeOutline::TSyntTreeOutline(const TClientSyntAnalyzer& Analysis)
    : FAnalysis(Analysis), FRoot(std::make_unique<StructureNode>())
{
}

TSyntTreeOutline::~TSyntTreeOutline() = default;

int TSyntTreeOutline::RangeCount() const { return FAnalysis.RangeCount(); }

bool TSyntTreeOutline::AcceptRange(const TTextRange* Range) const
{
    const TTagBlockCondition* rule = Range->Rule();
    bool accept = rule && rule->DisplayInTree() && (GroupIndex == 0 || (GroupIndex & rule->GroupIndex()) != 0);
    if (rule && OnAcceptRange)
        OnAcceptRange(Range, accept);
    return accept;
}

// Can be true while frames are still open; a further Step then just pops them and returns false.
bool TSyntTreeOutline::Done() const { return !FRoot || FIndex + 1 >= FAnalysis.RangeCount(); }

bool TSyntTreeOutline::Step()
{
    if (!FRoot)
        return false;
    const int count = FAnalysis.RangeCount();
    // The innermost open range takes the ranges that start before its last token; a range
    // that starts later closes it and goes to an outer one.
    while (!FFrames.empty()) {
        const TFrame frame = FFrames.back();
        if (FIndex + 1 < count && FAnalysis.Ranges(FIndex + 1)->StartIdx() < frame.Range->EndIdx()) {
            ++FIndex;
            // A range that starts inside the frame but is not its child by IsParent becomes a
            // sibling of the frame's node. The frame stays open for the ranges that follow.
            AddRange(FAnalysis.Ranges(FIndex)->IsParent(frame.Range) ? frame.Node : frame.Parent);
            return true;
        }
        FFrames.pop_back();
    }
    if (FIndex + 1 >= count)
        return false;
    ++FIndex;
    AddRange(FRoot.get());
    return true;
}

void TSyntTreeOutline::Run()
{
    while (Step()) {
    }
}

void TSyntTreeOutline::AddRange(StructureNode* Parent)
{
    TTextRange* range = FAnalysis.Ranges(FIndex);
    // A range left out hides only itself: the ranges inside it are met by the enclosing
    // walk, one level up.
    if (!AcceptRange(range))
        return;
    if (OnSelectParentNode) {
        OnSelectParentNode(Parent, range);
        // A callback may hand back null; the root replaces it so that the code below can use
        // Parent unchecked.
        if (!Parent)
            Parent = FRoot.get();
    }
    StructureNode* under = GroupNode(Parent, range);
    // With MaxLevels 2, a parent at level 0 still takes a node at level 1, but a parent at level 1
    // takes none. Group nodes count as levels.
    if (under != FRoot.get() && MaxLevels > 0 && under->Level() >= MaxLevels - 1) {
        // Too deep: this range and everything inside it get no node.
        const int last = range->EndIdx();
        while (FIndex + 1 < FAnalysis.RangeCount() && FAnalysis.Ranges(FIndex + 1)->StartIdx() <= last)
            ++FIndex;
        return;
    }
    const int startPos = FAnalysis.Tags(range->StartIdx()).StartPos();
    StructureNode* node = under->Add(FAnalysis.GetRangeName(range), startPos);
    // Tags is asked only for an index within the tokens; otherwise EndPos keeps its -1.
    if (range->IsClosed() && range->EndIdx() < FAnalysis.TagCount())
        node->EndPos = FAnalysis.Tags(range->EndIdx()).EndPos();
    // Rule() is used unchecked here and in GroupNode because AcceptRange refuses a range without a
    // rule. An override has to keep to that.
    node->ImageIndex = range->Rule()->TreeItemImage();
    node->Style = range->Rule()->TreeItemStyleObj();
    if (OnCreateTreeNode)
        OnCreateTreeNode(node, range);
    // The frame stores Parent and not the group node, so a sibling resolves its own group path
    // from the same starting point. An open range gets no frame and so takes no children.
    if (range->IsClosed())
        FFrames.push_back({range, node, Parent});
}

StructureNode* TSyntTreeOutline::GroupNode(StructureNode* Parent, const TTextRange* Range)
{
    const QString path = FAnalysis.GetRangeGroup(const_cast<TTextRange*>(Range));
    if (path.isEmpty())
        return Parent;
    StructureNode* root = FRoot.get();
    // c is the position in the tree while the path is walked, n the node to return. For "..\X", c
    // moves up to the parent's parent and X is found or made there, beside the starting node.
    StructureNode* n = Parent;
    StructureNode* c = Parent;
    const std::vector<QString> parts = GroupPathComponents(path);
    for (size_t k = 0; k < parts.size(); ++k) {
        const QString& part = parts[k];
        if (part.isEmpty()) {
            c = root;
        } else if (part == u"..") {
            if (c != root)
                c = c->Parent;
        } else if (part == u".") {
            n = c;
        } else if (c != root && part == c->Text && k == parts.size() - 1) {
            // A last component that repeats the current node's text means that node, so no group
            // is nested in one of the same name. This comparison heeds case, unlike FindChild.
            n = c;
        } else {
            n = c->FindChild(part);
            if (!n) {
                n = c->Add(part, FNextGroupId--);
                n->IsGroup = true;
                n->Style = Range->Rule()->TreeGroupStyleObj();
                n->ImageIndex = Range->Rule()->TreeGroupImage();
                if (OnCreateGroupNode)
                    OnCreateGroupNode(n, Range);
            }
            c = n;
        }
    }
    return n;
}

std::unique_ptr<StructureNode> BuildStructureTree(const TClientSyntAnalyzer& Analysis)
{
    // No callbacks or limits are set, so all levels show and GroupIndex 0 lets every rule group
    // through.
    TSyntTreeOutline outline(Analysis);
    outline.Run();
    return outline.TakeRoot();
}
