#pragma once
// Bookmark actions: go to, set, toggle or clear one numbered bookmark of the editor, or
// clear them all. The caption is the base caption with the number ("Goto Bookmark &3"),
// followed by where the bookmark is while it is set ("Goto Bookmark &3 (L:12)").

#include "editing/actions/ecActionsBase.h"

class TecBaseBookmarkAction : public TecBaseMemoAction {
    Q_OBJECT

public:
    explicit TecBaseBookmarkAction(QObject* Owner = nullptr);

    int BookmarkNr() const { return FBookmarkNr; }
    void SetBookmarkNr(int Value);
    // "%d" takes the number; "&" marks the accelerator letter.
    QString BaseCaption() const { return FBaseCaption; }
    void SetBaseCaption(const QString& Value);
    // Where a set bookmark is: the first "%d" takes the line, a second one the column
    // (both counted from 1). Empty: the caption is left alone by updates.
    QString LineColumnFormat() const { return FLineColumnFormat; }
    void SetLineColumnFormat(const QString& Value) { FLineColumnFormat = Value; }

    // From another bookmark action: base caption and number, then the action's state
    // (caption, hint, shortcut, image, enabled, checked, visible).
    void Assign(const TPersistent* Source) override;

protected:
    // Go-to and clear actions are enabled only while their bookmark is set.
    virtual bool NeedsBookmarkSet() const { return false; }
    void UpdateState(TCustomSyntaxMemo* Memo) override;

private:
    // The caption follows a new base caption or number unless the user changed it.
    void RecaptionFor(const QString& NewBase, int NewNr);

    QString FBaseCaption;
    QString FLineColumnFormat;
    int FBookmarkNr = 0;
};

class TecBookmarkGotoAction : public TecBaseBookmarkAction {
    Q_OBJECT
    Q_PROPERTY(int BookmarkNr READ BookmarkNr WRITE SetBookmarkNr)
    Q_PROPERTY(QString BaseCaption READ BaseCaption WRITE SetBaseCaption)
    Q_PROPERTY(QString LineColumnFormat READ LineColumnFormat WRITE SetLineColumnFormat)
    Q_PROPERTY(bool KeyMappingSync READ KeyMappingSync WRITE SetKeyMappingSync)

public:
    Q_INVOKABLE explicit TecBookmarkGotoAction(QObject* Owner = nullptr);

protected:
    bool NeedsBookmarkSet() const override { return true; }
    int GetSyncCommand() const override;
    void DoExecute() override;
};

class TecBookmarkSetAction : public TecBaseBookmarkAction {
    Q_OBJECT
    Q_PROPERTY(int BookmarkNr READ BookmarkNr WRITE SetBookmarkNr)
    Q_PROPERTY(QString BaseCaption READ BaseCaption WRITE SetBaseCaption)
    Q_PROPERTY(QString LineColumnFormat READ LineColumnFormat WRITE SetLineColumnFormat)
    Q_PROPERTY(bool KeyMappingSync READ KeyMappingSync WRITE SetKeyMappingSync)

public:
    Q_INVOKABLE explicit TecBookmarkSetAction(QObject* Owner = nullptr);

protected:
    void DoExecute() override;
};

class TecBookmarkToggleAction : public TecBaseBookmarkAction {
    Q_OBJECT
    Q_PROPERTY(int BookmarkNr READ BookmarkNr WRITE SetBookmarkNr)
    Q_PROPERTY(QString BaseCaption READ BaseCaption WRITE SetBaseCaption)
    Q_PROPERTY(QString LineColumnFormat READ LineColumnFormat WRITE SetLineColumnFormat)
    Q_PROPERTY(bool KeyMappingSync READ KeyMappingSync WRITE SetKeyMappingSync)

public:
    Q_INVOKABLE explicit TecBookmarkToggleAction(QObject* Owner = nullptr);

protected:
    int GetSyncCommand() const override;
    void DoExecute() override;
};

class TecBookmarkClearAction : public TecBaseBookmarkAction {
    Q_OBJECT
    Q_PROPERTY(int BookmarkNr READ BookmarkNr WRITE SetBookmarkNr)
    Q_PROPERTY(QString BaseCaption READ BaseCaption WRITE SetBaseCaption)
    Q_PROPERTY(QString LineColumnFormat READ LineColumnFormat WRITE SetLineColumnFormat)
    Q_PROPERTY(bool KeyMappingSync READ KeyMappingSync WRITE SetKeyMappingSync)

public:
    Q_INVOKABLE explicit TecBookmarkClearAction(QObject* Owner = nullptr);

protected:
    bool NeedsBookmarkSet() const override { return true; }
    void DoExecute() override;
};

class TecBookmarkClearAllAction : public TecBaseBookmarkAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecBookmarkClearAllAction(QObject* Owner = nullptr);

protected:
    void DoExecute() override;
};
