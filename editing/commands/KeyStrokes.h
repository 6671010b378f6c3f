#pragma once
// Key strokes of editor commands: a stroke is one key or a sequence of keys pressed one
// after the other (Ctrl+K, then B). Keys are shortcut values (platform/ShortCut.h).
// All classes publish their properties, so key maps are stored with the components that
// hold them.

#include "platform/Collection.h"
#include "platform/ShortCut.h"

#include <memory>

class TKeyQueue;

// Shift, Ctrl and Alt sit above these bits; a comparison that ignores the modifiers
// looks at these only.
inline constexpr TShortCut KeyCodeMask = 0x0FFF;

// One key.
class TKeyDef : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(TShortCut ShortCut READ ShortCut WRITE SetShortCut)
    Q_PROPERTY(bool OptionalControlKeys READ OptionalControlKeys WRITE SetOptionalControlKeys)
    Q_CLASSINFO("default:OptionalControlKeys", "False")

public:
    TKeyDef() = default;

    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    // Matches whatever modifiers are held.
    bool OptionalControlKeys() const { return FOptionalControlKeys; }
    void SetOptionalControlKeys(bool Value);

    // The shortcut text; setting reads one (an unknown text gives 0) without announcing a
    // change.
    QString AsString() const { return ShortCutToText(FShortCut); }
    void SetAsString(const QString& Value) { FShortCut = TextToShortCut(Value); }

    QString GetDisplayName() const override { return AsString(); }
    void Assign(const TPersistent* Source) override;
    bool IsEqual(const TKeyDef* Other) const;
    // Whether a pressed key is this one: all bits, or only the key code when the
    // modifiers do not count (IgnoreCtrl or OptionalControlKeys).
    bool IsHandled(TShortCut Key, bool IgnoreCtrl) const
    {
        const TShortCut mask = IgnoreCtrl || FOptionalControlKeys ? KeyCodeMask : TShortCut(0xFFFF);
        return (Key & mask) == (FShortCut & mask);
    }

private:
    TShortCut FShortCut = 0;
    bool FOptionalControlKeys = false;
};

class TKeyDefs : public TCollection {
    Q_OBJECT

public:
    explicit TKeyDefs(QObject* Owner = nullptr);
    TKeyDef* Items(int Index) const { return static_cast<TKeyDef*>(TCollection::Items(Index)); }
    TKeyDef* Add() { return static_cast<TKeyDef*>(TCollection::Add()); }
};

// A sequence of keys, first key first.
class TKeyStroke : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(TKeyDefs* KeyDefs READ KeyDefs WRITE SetKeyDefs)

public:
    TKeyStroke();
    ~TKeyStroke() override;

    TKeyDefs* KeyDefs() const { return FKeyDefs.get(); }
    // Copies the keys.
    void SetKeyDefs(const TKeyDefs* Value);

    // The key texts joined by " · "; empty for no keys.
    QString AsString() const;
    // Clears the keys and reads parts separated by "=>" (trimmed, empty parts skipped),
    // one key each: "Ctrl+K => B". The " · " form of AsString is not read back.
    void SetAsString(const QString& Value);

    QString GetDisplayName() const override { return AsString(); }
    void Assign(const TPersistent* Source) override;
    bool IsEqual(const TKeyStroke* Other) const;
    // Whether the newest keys of the queue are this sequence: its last key the newest
    // key, its first key the one pressed Count-1 keys before. With IgnoreCtrl only the
    // first key must have its modifiers. Reads the queue only, allocates nothing.
    bool IsHandled(const TKeyQueue& Queue, bool IgnoreCtrl) const;

private:
    std::unique_ptr<TKeyDefs> FKeyDefs;
};

class TKeyStrokes : public TCollection {
    Q_OBJECT

public:
    explicit TKeyStrokes(QObject* Owner = nullptr);
    TKeyStroke* Items(int Index) const { return static_cast<TKeyStroke*>(TCollection::Items(Index)); }
    TKeyStroke* Add() { return static_cast<TKeyStroke*>(TCollection::Add()); }
    // The last stroke, null when there is none.
    TKeyStroke* Last() const { return Count() ? Items(Count() - 1) : nullptr; }
    bool IsEqual(const TKeyStrokes* Other) const;
    // Adds a stroke from a registration value: the low 16 bits are the first key, the high
    // 16 bits the second key of a two-key sequence. Nothing for 0; returns the new stroke.
    TKeyStroke* AddDbl(qint32 Key);
};
