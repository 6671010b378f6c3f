#pragma once
// An editor for the companion containers in tests: lines and offsets come from a text
// store the test fills, styles from collections it sets, and every request to repaint or
// lay out again is recorded as text ("ResetLineHeights(false,3,-1)"), so tests check what
// a container asked of its editor and when.

#include "editor/EditorOwner.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/TextStyle.h"

#include <QStringList>

class FakeEditorOwner : public IEditorOwner {
public:
    TSyntMemoStrings text;
    TStylesCollection* userStyles = nullptr;
    TStylesCollection* lexerFormats = nullptr;
    QObject* ownerObject = nullptr;
    bool destroying = false;
    QStringList calls;

    explicit FakeEditorOwner(const QString& Text = QString()) { text.SetTextStr(Text); }

    int Count(const QString& prefix) const
    {
        return int(std::count_if(calls.cbegin(), calls.cend(), [&](const QString& c) { return c.startsWith(prefix); }));
    }

    QObject* OwnerObject() const override { return ownerObject; }
    TCaretPos StrPosToCaretPos(TextPos Pos) const override { return text.StrToCaret(Pos.Value()); }
    TextPos CaretPosToStrPos(TCaretPos Pos) const override { return TextPos(text.CaretToStr(Pos)); }
    int LineCount() const override { return text.Count(); }

    TStylesCollection* UserStyles() const override { return userStyles; }
    TStylesCollection* LexerFormats() const override { return lexerFormats; }
    void ApplyStyle(TTextStyle& Style, const TSyntaxFormat* Format) override
    {
        calls << QStringLiteral("ApplyStyle(%1)").arg(Format->DisplayName());
        Format->ApplyTo(Style);
    }

    void Invalidate() override { calls << QStringLiteral("Invalidate"); }
    void ResetLineHeights(bool Clear, TextLine From, TextLine To) override
    {
        calls << QStringLiteral("ResetLineHeights(%1,%2,%3)")
                     .arg(Clear ? QStringLiteral("true") : QStringLiteral("false"))
                     .arg(From.Value())
                     .arg(To.Value());
    }
    void UpdateEditor() override { calls << QStringLiteral("UpdateEditor"); }
    void FormatChanged() override { calls << QStringLiteral("FormatChanged"); }
    bool IsDestroying() const override { return destroying; }
};
