#pragma once
// The list editor of one collection of a lexer (styles, token rules, block rules, sub-lexer
// rules): select, add, delete, delete all, move (buttons or dragging), switch an item off,
// rename it, import items from other lexers. The frame also switches the rest of its page
// on and off by whether an item is selected, since the page edits that item; controls
// whose dynamic property "Tag" is 111 (a dialog's OK and Cancel) are spared.

#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;
class TImportRules;
class TSyntAnalyzer;
class TSyntCollection;
class TSyntCollectionItem;
class TSyntColFrame;

// A window editing a lexer of a library. A collection frame on such a window offers, for
// import, the lexers that lexer's owner holds (the library's lexers).
class TLexerEditorWindow {
public:
    virtual ~TLexerEditorWindow() = default;
    virtual TSyntAnalyzer* EditedLexer() const = 0;
};

// The list of the frame: one entry per item, drawn by the item's state, and items
// reordered by dragging within the list.
class TSyntColList : public QListWidget {
    Q_OBJECT

public:
    explicit TSyntColList(TSyntColFrame* Frame);

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    TSyntColFrame* FFrame;
};

class TSyntColFrame : public QWidget {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    // The tag of controls the page enabling leaves alone.
    static constexpr int KeepEnabledTag = 111;

    explicit TSyntColFrame(QWidget* Parent = nullptr);
    ~TSyntColFrame() override;

    TSyntCollection* Collection() const { return FCollection; }
    // Fills the list from the collection (none: only the buttons are updated).
    void SetCollection(TSyntCollection* Value);
    // The selected item; none without a collection or a selection, and the actions on it
    // then do nothing.
    TSyntCollectionItem* Current() const;
    // The button bar and the name field are shown only for editing the list itself.
    bool AllowListEdit() const;
    void SetAllowListEdit(bool Value);

    // The selection changed, or an item was switched on or off.
    TNotifyEvent OnChange;
    // An item was renamed.
    TNotifyEvent OnChangeName;
    // Items were added, deleted, moved or imported.
    TNotifyEvent OnChangeOrder;

    // The item an entry of the list stands for; none when it is gone.
    TSyntCollectionItem* ItemOfRow(int Row) const;
    // The import dialog, made at the first import; none before.
    TImportRules* ImportDialog() const { return FImportDlg; }

    // What the buttons do.
    void NewItem();
    void DeleteItem();
    void DeleteAllItems();
    void MoveUp();
    void MoveDown();
    // Switches the selected item on or off by the "Disable" button's state.
    void ToggleDisabled();
    void ImportItems();
    // Moves the item of entry From to entry To (both valid and different; otherwise
    // nothing), selecting it there.
    void MoveItem(int From, int To);
    // A drag within the list ended at Pos (viewport pixels): the selected item moves to
    // the entry there; nothing when there is none.
    void DropAt(QPoint Pos);
    // Renames the selected item after its name field, then shows the name the collection
    // gave it (it refuses a name another item has).
    void CommitName();

    QWidget* ButtonBar = nullptr;
    QToolButton* tbNew = nullptr;
    QToolButton* tbDelete = nullptr;
    QToolButton* tbDeleteAll = nullptr;
    QToolButton* tbMoveUp = nullptr;
    QToolButton* tbMoveDown = nullptr;
    QToolButton* tbDisable = nullptr;
    QToolButton* tbImport = nullptr;
    TSyntColList* ListBox = nullptr;
    QLineEdit* edName = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FillList(bool SelectLast);
    void AddEntry(TSyntCollectionItem* Item);
    void SelectionChanged();
    void UpdateButtons();
    // Switches every control of the parent container but this frame and the controls
    // tagged KeepEnabledTag, when the state differs from the last one given.
    void EnableParent(bool Enabled);
    void Notify(const TNotifyEvent& Event);

    QPointer<TSyntCollection> FCollection;
    TImportRules* FImportDlg = nullptr;
    bool FParentEnabled = true;
    // Set while the frame fills or reorders the list: its selection signals are its own.
    bool FFilling = false;
};
