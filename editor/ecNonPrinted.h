#pragma once
// How blanks, tabs and line breaks are shown when the editor marks them: the mark
// characters, their colour, and whether they take a font of their own.

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Persistent.h"

#include <QChar>
#include <memory>

class IEditorOwner;

// The marks are stored as their UTF-16 numbers; "char:" tells scripts to see a character.
class TNonPrinted : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("default:Visible", "False")
    Q_PROPERTY(bool UseFont READ UseFont WRITE SetUseFont)
    Q_CLASSINFO("default:UseFont", "False")
    Q_CLASSINFO("char:SpaceChar", "")
    Q_PROPERTY(ushort SpaceChar READ SpaceCharCode WRITE SetSpaceCharCode)
    Q_CLASSINFO("default:SpaceChar", "183")
    Q_CLASSINFO("char:TabChar", "")
    Q_PROPERTY(ushort TabChar READ TabCharCode WRITE SetTabCharCode)
    Q_CLASSINFO("default:TabChar", "8250")
    Q_CLASSINFO("char:LineBreakChar", "")
    Q_PROPERTY(ushort LineBreakChar READ LineBreakCharCode WRITE SetLineBreakCharCode)
    Q_CLASSINFO("default:LineBreakChar", "182")
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_CLASSINFO("char:SoftLineBreakChar", "")
    Q_PROPERTY(ushort SoftLineBreakChar READ SoftLineBreakCharCode WRITE SetSoftLineBreakCharCode)
    Q_CLASSINFO("default:SoftLineBreakChar", "172")
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("default:Color", "clSilver")

public:
    explicit TNonPrinted(IEditorOwner* Owner = nullptr, QObject* parent = nullptr);
    ~TNonPrinted() override;

    IEditorOwner* Owner() const { return FOwner; }

    bool Visible() const { return FVisible; }
    // A change lays every line out again (marks change line heights) and updates the editor.
    void SetVisible(bool Value);
    bool UseFont() const { return FUseFont; }
    void SetUseFont(bool Value);
    QChar SpaceChar() const { return FSpaceChar; }
    void SetSpaceChar(QChar Value);
    QChar TabChar() const { return FTabChar; }
    void SetTabChar(QChar Value);
    QChar LineBreakChar() const { return FLineBreakChar; }
    void SetLineBreakChar(QChar Value);
    // Shown where word wrap breaks a line.
    QChar SoftLineBreakChar() const { return FSoftLineBreakChar; }
    void SetSoftLineBreakChar(QChar Value);
    // The marks' font, owned; its colour is Color.
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    TColor Color() const { return FFont->Color(); }
    void SetColor(TColor Value);

    // From another TNonPrinted: the characters, font, Visible and UseFont, without
    // repainting; other sources are ignored.
    void Assign(const TPersistent* Source) override;

private:
    ushort SpaceCharCode() const { return FSpaceChar.unicode(); }
    void SetSpaceCharCode(ushort Value) { SetSpaceChar(QChar(Value)); }
    ushort TabCharCode() const { return FTabChar.unicode(); }
    void SetTabCharCode(ushort Value) { SetTabChar(QChar(Value)); }
    ushort LineBreakCharCode() const { return FLineBreakChar.unicode(); }
    void SetLineBreakCharCode(ushort Value) { SetLineBreakChar(QChar(Value)); }
    ushort SoftLineBreakCharCode() const { return FSoftLineBreakChar.unicode(); }
    void SetSoftLineBreakCharCode(ushort Value) { SetSoftLineBreakChar(QChar(Value)); }
    // Repaints when the marks show.
    void RepaintIfVisible();

    IEditorOwner* FOwner;
    bool FVisible = false;
    bool FUseFont = false;
    QChar FSpaceChar{0x00B7};
    QChar FTabChar{0x203A};
    QChar FLineBreakChar{0x00B6};
    std::unique_ptr<TFont> FFont;
    QChar FSoftLineBreakChar{0x00AC};
};
