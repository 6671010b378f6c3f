#pragma once
// Keyboard macros of one editor control: commands 570 (start recording), 571 (stop), 572
// (cancel) and 573 (play), which the key map runs for the keys the user gives them. While
// recording, the keys the control receives are kept; playing gives the control the same
// keys again, so they do what they did: move, type, run their commands.

#include "engine/ecSyntAnal_clients.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QKeyEvent;
class QWidget;
class TSyntMemoCore;

class TecMacroRecorder : public QObject, public IecCommandHook {
    Q_OBJECT

public:
    // Serves Editor (an editor control around Core), as one of Core's clients.
    TecMacroRecorder(QWidget* Editor, TSyntMemoCore* Core);
    ~TecMacroRecorder() override;

    // The recorder of an editor core; none when it has none.
    static TecMacroRecorder* Of(const TSyntMemoCore* Core);

    bool Recording() const { return FRecording; }
    bool Playing() const { return FPlaying; }
    // The keys of the last finished recording.
    int KeyCount() const { return int(FMacro.size()); }

    // The control is about to handle Key, and has handled it.
    void KeyStarting(const QKeyEvent& Key);
    void KeyDone();

    void BeforeExecute(int Command, void* Data, bool& Handled) override;
    void AfterExecute(int, void*, bool&) override {}
    void QueryEnabled(int Command, void* Data, bool& Enabled) override;

private:
    struct Key {
        int key = 0;
        int modifiers = 0;
        QString text;
    };
    void Play();

    QPointer<QWidget> FEditor;
    QPointer<TSyntMemoCore> FCore;
    std::vector<Key> FMacro;
    std::vector<Key> FRecorded;
    Key FCurrent;
    // A key is being handled: depth of nested key handling (a played key inside the key
    // that plays).
    int FKeyDepth = 0;
    // The key being handled ran a macro command: it is not part of the recording.
    bool FCurrentIsMacroKey = false;
    bool FRecording = false;
    bool FPlaying = false;
};
