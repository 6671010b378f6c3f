/*
 * Records the keys an editor control handles and plays them back as key events sent to it. An
 * outermost key is noted in KeyStarting and joins the recording in KeyDone, after any command it
 * runs has passed through BeforeExecute, which can mark it as a macro key to be left out. Keys
 * gather in FRecorded and replace the macro in FMacro only on stop.
 */
#include "editor/ecMacroRecorder.h"

#include "editor/ecSyntMemoCore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QWidget>

namespace {

constexpr int cmRecord = 570;
constexpr int cmStop = 571;
constexpr int cmCancel = 572;
constexpr int cmPlay = 573;

}  // namespace

TecMacroRecorder::TecMacroRecorder(QWidget* Editor, TSyntMemoCore* Core) : QObject(Core), FEditor(Editor), FCore(Core)
{
    Core->AddClient(this);
}

TecMacroRecorder::~TecMacroRecorder()
{
    if (FCore && !FCore->IsDestroying())
        FCore->RemoveClient(this);
}

TecMacroRecorder* TecMacroRecorder::Of(const TSyntMemoCore* Core)
{
    return Core ? Core->findChild<TecMacroRecorder*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TecMacroRecorder::KeyStarting(const QKeyEvent& Key)
{
    // When a key starts the playing, it holds the depth at 1 and each played key goes to 2 and
    // back, so FCurrent stays the outer key.
    if (FKeyDepth++ > 0)
        return;
    FCurrent = {Key.key(), int(Key.modifiers()), Key.text()};
    FCurrentIsMacroKey = false;
}

void TecMacroRecorder::KeyDone()
{
    if (--FKeyDepth > 0)
        return;
    FKeyDepth = 0;
    if (FRecording && !FPlaying && !FCurrentIsMacroKey)
        FRecorded.push_back(FCurrent);
}

void TecMacroRecorder::QueryEnabled(int Command, void*, bool& Enabled)
{
    switch (Command) {
    case cmRecord: Enabled = !FRecording && !FPlaying; break;
    case cmStop:
    case cmCancel: Enabled = FRecording; break;
    case cmPlay: Enabled = !FRecording && !FPlaying && !FMacro.empty() && FEditor; break;
    default: break;
    }
}

void TecMacroRecorder::BeforeExecute(int Command, void*, bool& Handled)
{
    switch (Command) {
    case cmRecord:
        FRecorded.clear();
        FRecording = true;
        break;
    case cmStop:
        FRecording = false;
        // A stop with no keys recorded leaves an empty macro, which QueryEnabled then reports as
        // not playable.
        FMacro = std::move(FRecorded);
        FRecorded.clear();
        break;
    case cmCancel:
        // The macro recorded before stays.
        FRecording = false;
        FRecorded.clear();
        break;
    case cmPlay: Play(); break;
    default: return;
    }
    // The key that starts a recording finishes with FRecording already true; this mark keeps it
    // out of its own macro.
    FCurrentIsMacroKey = true;
    Handled = true;
}

void TecMacroRecorder::Play()
{
    FPlaying = true;
    const auto done = qScopeGuard([this] { FPlaying = false; });
    // A copy: nothing a key does may change the keys still to come.
    const std::vector<Key> keys = FMacro;
    for (const Key& k : keys) {
        if (!FEditor)
            return;
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::KeyboardModifiers(k.modifiers), k.text);
        QApplication::sendEvent(FEditor, &press);
        if (!FEditor)
            return;
        QKeyEvent release(QEvent::KeyRelease, k.key, Qt::KeyboardModifiers(k.modifiers), k.text);
        QApplication::sendEvent(FEditor, &release);
    }
}
