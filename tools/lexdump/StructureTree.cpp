/*
 * Turns the flat range list of an analysis into a tree of nodes. One pass over the list recurses
 * into ranges that start inside the current one, and each displayed range first has its group path
 * walked to find or create its parent node. Nodes own their children; Parent pointers are only
 * borrowed.
 */
#include "tools/lexdump/StructureTree.h"

#include "engine/ecSyntAnal_analysis.h"

#include <QStringList>

StructureNode* StructureNode::FindChild(const QString& Name) const
{
    for (const auto& child : Children)
        if (child->Text == Name)
            return child.get();
    return nullptr;
}

StructureNode* StructureNode::Add(const QString& Name, int Start)
{
    auto node = std::make_unique<StructureNode>();
    node->Text = Name;
    node->StartPos = Start;
    node->Parent = this;
    // The node lives on the heap, so its address and its children's Parent links stay valid when
    // this vector grows.
    Children.push_back(std::move(node));
    return Children.back().get();
}

namespace {

// A group path: components split at "\", a doubled "\\" standing for one backslash.
QStringList GroupComponents(const QString& path)
{
    // The path a\\b\c gives "a\b" and "c". A leading single backslash gives an empty first part,
    // which GroupNode takes as the root.
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] != u'\\') {
            part += path[i];
        } else if (i + 1 < path.size() && path[i + 1] == u'\\') {
            part += u'\\';
            ++i;
        } else {
            parts << part;
            part.clear();
        }
    }
    parts << part;
    return parts;
}

class Builder {
public:
    Builder(const TClientSyntAnalyzer& a, StructureNode* root) : m_a(a), m_root(root) {}

    void Run()
    {
        // AddRange moves i over the nested ranges it consumed: if range 0 holds range 1, the next
        // turn starts at 2.
        for (int i = 0; i < m_a.RangeCount(); ++i)
            AddRange(i, m_root);
    }

private:
    // Adds range I under Parent, then the ranges that start inside it; I ends on the last
    // range consumed.
    void AddRange(int& I, StructureNode* Parent)
    {
        TTextRange* range = m_a.Ranges(I);
        if (!range->Rule() || !range->Rule()->DisplayInTree())
            return;  // its own children are met by the caller's loop, at the caller's level
        StructureNode* under = GroupNode(Parent, m_a.GetRangeGroup(range));
        StructureNode* node = under->Add(m_a.GetRangeName(range), m_a.Tags(range->StartIdx()).StartPos());
        // A range with a negative end takes in no others, and one that starts exactly at EndIdx is
        // left to the caller.
        while (range->EndIdx() >= 0 && I + 1 < m_a.RangeCount() && m_a.Ranges(I + 1)->StartIdx() < range->EndIdx()) {
            ++I;
            AddRange(I, m_a.Ranges(I)->IsParent(range) ? node : Parent);
        }
    }

    StructureNode* GroupNode(StructureNode* Parent, const QString& Path)
    {
        if (Path.isEmpty())
            return Parent;
        // c is where the next part is looked up, n is the result; ".." and an empty part move only
        // c.
        StructureNode* n = Parent;
        StructureNode* c = Parent;
        const QStringList parts = GroupComponents(Path);
        for (qsizetype k = 0; k < parts.size(); ++k) {
            const QString& part = parts[k];
            if (part.isEmpty()) {
                c = m_root;
            } else if (part == u"..") {
                if (c != m_root)
                    c = c->Parent;
            } else if (part == u".") {
                n = c;
            } else if (c != m_root && part == c->Text && k == parts.size() - 1) {
                // From a node directly inside group Bloki, the path ..\Bloki ends here and reuses
                // that group instead of adding a second one within it.
                n = c;
            } else {
                n = c->FindChild(part);
                if (!n)
                    n = c->Add(part, -1);
                c = n;
            }
        }
        return n;
    }

    const TClientSyntAnalyzer& m_a;
    StructureNode* m_root;
};

}  // namespace

std::unique_ptr<StructureNode> BuildStructureTree(const TClientSyntAnalyzer& Analysis)
{
    auto root = std::make_unique<StructureNode>();
    Builder(Analysis, root.get()).Run();
    return root;
}
