/*
 * Writes components out as text and reads them back into existing objects, over streams or files.
 * The free functions do the transfer: a load reads the whole stream, parses it, lets an optional
 * selector trim the result, then fills the component. TLoadableComponent wraps them with state
 * that lasts for one save or load, which SetName and OnReadError consult while the reader runs.
 * File saves go through a writer that replaces the target only on commit.
 */
#include "engine/ecLoadable.h"

#include "platform/UserPrompt.h"

#include <QFile>
#include <QIODevice>
#include "platform/AtomicFileWriter.h"

namespace {

// Loads nest (a library reads its lexers): the renaming rule holds until the last ends.
int g_loadingCount = 0;

QByteArray ReadAllFrom(QIODevice& stream)
{
    // A stream that is already open is read from its current position; one opened here stays open
    // afterwards.
    if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("Cannot read the stream: %1").arg(stream.errorString()));
    QByteArray data = stream.readAll();
    // readAll cannot tell a read error from the end, so ask the device.
    if (data.isEmpty() && !stream.atEnd())
        throw EReadError(QStringLiteral("Cannot read the stream: %1").arg(stream.errorString()));
    return data;
}

void WriteAllTo(QIODevice& stream, const QByteArray& data)
{
    // A failed write returns -1 and a partial one a smaller count, so one comparison catches both.
    if (stream.write(data) != data.size())
        throw EWriteError(QStringLiteral("Cannot write the stream: %1").arg(stream.errorString()));
}

void OpenForReading(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(file.fileName(), file.errorString()));
}

template <typename WriteBody>
void SaveBeside(const QString& fileName, WriteBody&& body)
{
    TAtomicFileWriter file(fileName);
    if (!file.Open())
        throw EFCreateError(file.ErrorString());
    body(file.Device());  // on an exception the new file is dropped and the old one stays
    if (!file.Commit())
        throw EWriteError(file.ErrorString());
}

}  // namespace

bool IsLoadableComponentLoading() { return g_loadingCount > 0; }

// ---- stream helpers ----

void SaveComponentToStream(const QObject* Component, QIODevice& Stream)
{
    const QObject* root = Component->parent() ? Component->parent() : Component;
    WriteAllTo(Stream, WriteTextForm(Component, root));
}

void SaveComponentToFile(const QObject* Component, const QString& FileName)
{
    SaveBeside(FileName, [&](QIODevice& file) { SaveComponentToStream(Component, file); });
}

void LoadComponentFromStream(QObject* Component, QIODevice& Stream, const TReadErrorHandler& OnError,
                             const QList<const QMetaObject*>& AllowedChildClasses, const TFormSelector& Select)
{
    // Parsing finishes before the component is touched, so text that fails to parse throws with
    // the component unchanged.
    TFormObject form = ParseTextForm(ReadAllFrom(Stream));
    if (Select)
        Select(form);
    TTextFormReadOptions options;
    options.Root = Component->parent();
    options.AllowedChildClasses = AllowedChildClasses;
    options.OnError = OnError;
    ReadTextForm(Component, form, options);
}

void LoadComponentFromFile(QObject* Component, const QString& FileName, const TReadErrorHandler& OnError,
                           const QList<const QMetaObject*>& AllowedChildClasses)
{
    QFile file(FileName);
    OpenForReading(file);
    LoadComponentFromStream(Component, file, OnError, AllowedChildClasses);
}

// ---- TLoadableComponent ----

TLoadableComponent::TLoadableComponent(QObject* owner) : TComponent(owner) {}

void TLoadableComponent::SetName(const QString& Value)
{
    if (FSkipNewName)
        return;
    // A child created during a load has its own FSkipNewName false, so it reaches this test
    // through the process-wide count. Finding itself under the name is no clash. For a clash,
    // mid(1) turns TLibSyntAnalyzer into LibSyntAnalyzer as the base of the new name.
    if (IsLoadableComponentLoading() && Owner()) {
        const QObject* clash = FindOwnedComponent(Owner(), Value);
        if (clash && clash != this) {
            TComponent::SetName(UniqueComponentName(Owner(), ClassName().mid(1)));
            return;
        }
    }
    TComponent::SetName(Value);
}

void TLoadableComponent::SaveToFile(const QString& FileName)
{
    SaveBeside(FileName, [this](QIODevice& file) { SaveToStream(file); });
    // Reached only after the commit, so a save that throws keeps the previous file name.
    FFileName = FileName;
}

void TLoadableComponent::SaveToStream(QIODevice& Stream)
{
    FSaving = true;
    try {
        SaveComponentToStream(this, Stream);
    } catch (...) {
        FSaving = false;
        throw;
    }
    FSaving = false;
}

void TLoadableComponent::LoadFromFile(const QString& FileName)
{
    FFileName = FileName;
    QFile file(FileName);
    OpenForReading(file);
    LoadFromStream(file);
}

void TLoadableComponent::LoadFromResourceName(const QString& ResName)
{
    // FFileName is left alone, so FileName() does not report the resource path.
    QFile file(ResName);
    OpenForReading(file);
    LoadFromStream(file);
}

void TLoadableComponent::LoadFromStream(QIODevice& Stream) { LoadSelectedFromStream(Stream, {}); }

void TLoadableComponent::LoadSelectedFromStream(QIODevice& Stream, const TFormSelector& Select)
{
    FSkipNewName = true;
    // An "All" answer given in an earlier load must not silence errors in this one.
    FIgnoreAll = false;
    // A count, not a flag: a nested load takes it from 1 to 2 and back to 1, so the outer load
    // still renames clashes.
    ++g_loadingCount;
    const auto done = [this] {
        FSkipNewName = false;
        --g_loadingCount;
    };
    try {
        LoadComponentFromStream(
            this, Stream, [this](const QString& message, bool& handled) { OnReadError(message, handled); },
            AllowedChildClasses(), Select);
    } catch (...) {
        // The state is restored before rethrowing; otherwise this component would ignore every
        // later SetName.
        done();
        throw;
    }
    done();
}

void TLoadableComponent::OnReadError(const QString& Message, bool& Handled)
{
    if (FIgnoreAll) {
        Handled = true;
        return;
    }
    const int answer =
        MessageDlg(Message + QStringLiteral("\nIgnore this error?"), mtError, mbYes | mbNo | mbAll);
    if (answer == mrAll)
        FIgnoreAll = true;
    // Yes skips this error only, and the next one asks again. No, or any other result, leaves the
    // error unhandled.
    Handled = answer == mrYes || answer == mrAll;
}
