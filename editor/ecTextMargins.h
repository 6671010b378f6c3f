#pragma once
// Vertical margin lines in the text area. The first one is the editor's right margin:
// word wrap may break lines at it, so moving it lays the text out again.

#include "platform/Collection.h"
#include "platform/Pen.h"

#include <QString>
#include <memory>

class TSyntMemoCore;

class TecTextMargin : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(bool AllowDrag READ AllowDrag WRITE SetAllowDrag)
    Q_CLASSINFO("default:AllowDrag", "True")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("default:Visible", "True")
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_CLASSINFO("default:Position", "80")
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(TPen* Pen READ Pen WRITE SetPen)
    Q_PROPERTY(bool RulerMark READ RulerMark WRITE SetRulerMark)
    Q_CLASSINFO("default:RulerMark", "False")

public:
    TecTextMargin();
    ~TecTextMargin() override;

    // The user may drag the line.
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // A column, or with the collection's AbsolutePos pixels from the text's left edge at
    // scroll position 0; below 0 is taken as 0.
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value);
    TPen* Pen() const { return FPen.get(); }
    void SetPen(const TPen* Value) { FPen->Assign(Value); }
    // The line is marked on the ruler.
    bool RulerMark() const { return FRulerMark; }
    void SetRulerMark(bool Value);

    // From another margin: all but RulerMark.
    void Assign(const TPersistent* Source) override;

private:
    TSyntMemoCore* Editor() const;

    bool FAllowDrag = true;
    bool FVisible = true;
    int FPosition = 80;
    QString FHint;
    std::unique_ptr<TPen> FPen;
    bool FRulerMark = false;
};

class TecTextMargins : public TCollection {
    Q_OBJECT
    Q_PROPERTY(bool AbsolutePos READ AbsolutePos WRITE SetAbsolutePos)
    Q_CLASSINFO("default:AbsolutePos", "False")
    Q_PROPERTY(bool AllowDrag READ AllowDrag WRITE SetAllowDrag)
    Q_CLASSINFO("default:AllowDrag", "True")
    Q_PROPERTY(bool DragWithCtrl READ DragWithCtrl WRITE SetDragWithCtrl)
    Q_CLASSINFO("default:DragWithCtrl", "True")

public:
    // The editor repaints on every change; none keeps the margins to themselves.
    explicit TecTextMargins(TSyntMemoCore* Owner = nullptr);

    TSyntMemoCore* Editor() const;

    TecTextMargin* Items(int Index) const { return static_cast<TecTextMargin*>(TCollection::Items(Index)); }
    void SetItems(int Index, const TecTextMargin* Value) { Items(Index)->Assign(Value); }
    TecTextMargin* Add() { return static_cast<TecTextMargin*>(TCollection::Add()); }

    // Positions count pixels rather than columns.
    bool AbsolutePos() const { return FAbsolutePos; }
    void SetAbsolutePos(bool Value);
    // Dragging margins is allowed at all.
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value) { FAllowDrag = Value; }
    // A drag needs the Ctrl key.
    bool DragWithCtrl() const { return FDragWithCtrl; }
    void SetDragWithCtrl(bool Value) { FDragWithCtrl = Value; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    bool FAbsolutePos = false;
    bool FAllowDrag = true;
    bool FDragWithCtrl = true;
};
