#pragma once
// Key maps: which editor command the latest key presses call for. A map holds command
// items with their key strokes; an editor control keeps its recent keys in a TKeyQueue and
// asks its own map (or the shared DefaultKeyMapping) on every key press. Strokes of several
// keys need no mode: the longest stroke that the newest keys complete wins.

#include "editing/commands/CommandItems.h"
#include "editing/commands/ExecuteCommandEvent.h"
#include "editing/commands/KeyQueue.h"
#include "platform/Component.h"
#include "platform/Exception.h"

#include <QPointer>
#include <functional>

struct TFormObject;
struct TTextFormReadOptions;

// A key stroke that two commands (or one command twice) share.
class EDuplicateKeyStroke : public Exception {
public:
    // The message names the command's description and the stroke's text.
    static EDuplicateKeyStroke CreateCmd(TecCommandItem* Command, int KeyStrokeIdx);
    // The item that holds the duplicate (null once that item is gone).
    TecCommandItem* Command() const { return FCommand; }
    int KeyStrokeIdx() const { return FKeyStrokeIdx; }

private:
    EDuplicateKeyStroke(QString Message, TecCommandItem* Command, int KeyStrokeIdx)
        : Exception(std::move(Message)), FCommand(Command), FKeyStrokeIdx(KeyStrokeIdx)
    {
    }
    QPointer<TecCommandItem> FCommand;
    int FKeyStrokeIdx;
};

class TSyntKeyMapping : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TecCommandItems* Items READ Items WRITE SetItems)
    Q_PROPERTY(bool UseFirstControlKeys READ UseFirstControlKeys WRITE SetUseFirstControlKeys)
    Q_CLASSINFO("default:UseFirstControlKeys", "False")
    // The strokes of all items in the compact text form (below); never stored.
    Q_PROPERTY(QString AsString READ AsString WRITE SetAsString STORED false)

public:
    Q_INVOKABLE explicit TSyntKeyMapping(QObject* AOwner = nullptr);
    ~TSyntKeyMapping() override;

    TecCommandItems* Items() const { return FItems.get(); }
    // Copies the items.
    void SetItems(const TecCommandItems* Value);
    // When true only the first key of a sequence must carry its modifiers exactly.
    bool UseFirstControlKeys() const { return FUseFirstControlKeys; }
    void SetUseFirstControlKeys(bool Value) { FUseFirstControlKeys = Value; }

    TExecuteCommandEvent OnExecuteCommand;

    // Appends an item. Key1 -1: no strokes and not customizable (Key2 ignored); otherwise
    // strokes from Key1, then Key2, as TKeyStrokes::AddDbl reads registration values.
    TecCommandItem* Add(int Command, const QString& Category, const QString& Caption, const QString& Description,
                        qint32 Key1, qint32 Key2 = 0);
    // Appends the default command table (200 items); does not clear first.
    void AddDefaultCommands();

    // The first item with the longest stroke the queue's newest keys complete; null when
    // none. Reads at most MaxQueueSize keys and allocates nothing: it runs on every key.
    TecCommandItem* IsHandled(const TKeyQueue& KeyQueue) const;
    int IsHandledCmd(const TKeyQueue& KeyQueue) const;
    TecCommandItem* CommandByID(int Command) const { return FItems->ItemByID(Command); }

    // OnExecuteCommand's answer (Handled), false without a handler. The editor control
    // calls it for every command before running it.
    virtual bool ExecuteCommand(QObject* Sender, int Command, void* Data);

    // Raises EDuplicateKeyStroke for the last item that shares a stroke with an item at or
    // before it (and that item's first such stroke).
    void Validate() const;

    // Edits a copy in the key-map editor; on OK the map takes the copy. True on OK.
    bool Customize();

    // The compact text form: little-endian 32-bit numbers in upper-case hex, per item with
    // a command number: the number, its stroke count, per stroke the key count and the
    // keys. Reading replaces the strokes of the items it names and skips unknown numbers;
    // a text that does not read as a whole (odd length, not hex, counts beyond its end)
    // raises EReadError and changes nothing. Texts shorter than two characters change
    // nothing.
    QString AsString() const;
    void SetAsString(const QString& Value);

    // The key list of old stored maps ("KeyInfo"): the default table is appended, then
    // every (command, first value, second value) triple replaces the strokes of that
    // command. A list that is not whole triples of 32-bit numbers raises EReadError and
    // changes nothing.
    void ReadKeyInfo(const QList<qint64>& Values);

    // Copies the items and UseFirstControlKeys from another map (not the hook).
    void Assign(const TPersistent* Source) override;

private:
    std::unique_ptr<TecCommandItems> FItems;
    bool FUseFirstControlKeys = false;
};

// The shared map every editor control without a map of its own uses: made with the
// default table on the first call, kept to the end of the program.
TSyntKeyMapping* DefaultKeyMapping();

// Reads a component from its text form (engine/ecTextForm.h) when key maps in it may be
// stored the old way, with a "KeyInfo" list: the list of the root and of named child maps
// is read by ReadKeyInfo where the stream would have read it; everything else as
// ReadTextForm does.
void ReadTextFormWithKeyInfo(QObject* Component, const TFormObject& Form, const TTextFormReadOptions& Options);
