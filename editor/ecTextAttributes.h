#pragma once
// The rich formatting of an editor's selection (bold, italic, font, colours, read-only,
// hidden), read and changed through the editor's text source when that is an
// embedded-objects source with formatting; with any other source readers give their
// empty values and writers do nothing.
//
// The selection's spans: the word at the caret when nothing is selected, the stream
// selection, or one span per line of a column block.

#include "platform/Color.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TSyntMemoCore;
class TSyntaxFormat;
class TecEmbeddedObjects;

class TecTextAttributes : public QObject {
    Q_OBJECT

public:
    // Owned by the editor (its child).
    explicit TecTextAttributes(TSyntMemoCore* AOwner);

    bool Enabled() const;
    void SetEnabled(bool Value);
    bool CanFormat() const { return Enabled(); }

    // The formatting common to every selected span, or none; the caller owns it.
    std::unique_ptr<TSyntaxFormat> GetSelStyle() const;

    // Index: 0 bold, 1 italic, 2 underline, 3 strike-out.
    bool GetFontStyle(int Index) const;
    void SetFontStyle(int Index, bool Value);
    bool Bold() const { return GetFontStyle(0); }
    bool Italic() const { return GetFontStyle(1); }
    bool Underline() const { return GetFontStyle(2); }
    bool StrikeOut() const { return GetFontStyle(3); }
    void SetBold(bool Value) { SetFontStyle(0, Value); }
    void SetItalic(bool Value) { SetFontStyle(1, Value); }
    void SetUnderline(bool Value) { SetFontStyle(2, Value); }
    void SetStrikeOut(bool Value) { SetFontStyle(3, Value); }

    QString Name() const;
    void SetName(const QString& Value);
    int Size() const;
    void SetSize(int Value);
    int Charset() const;
    void SetCharset(int Value);
    TColor Color() const;
    void SetColor(TColor Value);
    TColor BgColor() const;
    void SetBgColor(TColor Value);
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    bool Hidden() const;
    void SetHidden(bool Value);

    // Drops all formatting of the source; the selected spans' formatting.
    void ClearFormat();
    void ClearSelFormat();

private:
    using TSpanAction = std::function<bool(int Start, int End)>;
    TecEmbeddedObjects* Source() const;
    // Visits the selected spans; the last answer of Action (false when none was visited).
    bool ForEachSpan(const TSpanAction& Action) const;
    // Applies a format that starts as a custom font without colour or flags.
    void Apply(const std::function<void(TSyntaxFormat& Format)>& Setup);
    void RelayoutSpan(int Start, int End);

    TSyntMemoCore* FOwner;
};
