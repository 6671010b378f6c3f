#pragma once
// The styles the editor falls back on where its lexer names none: search marks, the
// selection, the current line and the mark of a folded range. They belong to no
// collection; a change of any of them repaints the editor.

#include "engine/ecSyntAnal_styles.h"
#include "platform/Persistent.h"

#include <memory>

class IEditorOwner;

class TDefaultStyles : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(TSyntaxFormat* SearchMark READ SearchMark WRITE SetSearchMark)
    Q_PROPERTY(TSyntaxFormat* SelectioMark READ SelectioMark WRITE SetSelectioMark)
    Q_PROPERTY(TSyntaxFormat* CurrentLine READ CurrentLine WRITE SetCurrentLine)
    Q_PROPERTY(TSyntaxFormat* CollapseMark READ CollapseMark WRITE SetCollapseMark)

public:
    explicit TDefaultStyles(IEditorOwner* Owner = nullptr, QObject* parent = nullptr);
    ~TDefaultStyles() override;

    IEditorOwner* Owner() const { return FOwner; }

    // White on black.
    TSyntaxFormat* SearchMark() const { return FSearchMark.get(); }
    // The desktop's highlight colours.
    TSyntaxFormat* SelectioMark() const { return FSelectioMark.get(); }
    // A background of no colour, and off: the current line shows only once enabled.
    TSyntaxFormat* CurrentLine() const { return FCurrentLine.get(); }
    // Silver text in a silver frame.
    TSyntaxFormat* CollapseMark() const { return FCollapseMark.get(); }

    // Each copies the given style into the owned one and repaints.
    void SetSearchMark(TSyntaxFormat* Value);
    void SetSelectioMark(TSyntaxFormat* Value);
    void SetCurrentLine(TSyntaxFormat* Value);
    void SetCollapseMark(TSyntaxFormat* Value);

    // From another TDefaultStyles: its four styles; other sources are ignored.
    void Assign(const TPersistent* Source) override;

private:
    void Repaint();
    void Store(TSyntaxFormat& Own, const TSyntaxFormat* Value);

    IEditorOwner* FOwner;
    std::unique_ptr<TSyntaxFormat> FSearchMark;
    std::unique_ptr<TSyntaxFormat> FSelectioMark;
    std::unique_ptr<TSyntaxFormat> FCurrentLine;
    std::unique_ptr<TSyntaxFormat> FCollapseMark;
};
