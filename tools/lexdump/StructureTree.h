#pragma once
// The outline the structure view shows for an analysis: one node per text range whose
// rule is displayed in the tree, nested as the ranges nest, under the group nodes that the
// rules' group paths name. Built here without a view, for dumps and tests.

#include <QString>
#include <memory>
#include <vector>

class TClientSyntAnalyzer;

struct StructureNode {
    QString Text;
    int StartPos = -1;  // -1 for a group node
    StructureNode* Parent = nullptr;
    std::vector<std::unique_ptr<StructureNode>> Children;

    StructureNode* FindChild(const QString& Name) const;
    StructureNode* Add(const QString& Name, int Start);
};

// The root (no text) of the outline of an analysis whose block rules have all run.
std::unique_ptr<StructureNode> BuildStructureTree(const TClientSyntAnalyzer& Analysis);
