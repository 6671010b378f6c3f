/*
 * Keeps the ordered list of lexers and answers from it which lexer takes a file, what a file
 * dialog's filter offers and which lexer is current. Lexers enter and leave through AddLexer and
 * RemoveLexer, so deleting one is enough to drop it from the list. Every load goes through
 * LoadAtomically, which fills a second library and then hands its lexers to TakeLexersOf.
 * Structural changes set FModified; a finished load or save clears it.
 */
#include "engine/ecSyntAnal_library.h"

#include "engine/ecEditingServices.h"
#include "engine/ecSyntAnal_filechoice.h"
#include "engine/ecSyntAnal_librarypart.h"

#include <QFile>
#include <QFileInfo>
#include "platform/AtomicFileWriter.h"

TSyntaxManager::TSyntaxManager(QObject* AOwner)
    : TLoadableComponent(AOwner), FMenuPlainText(QStringLiteral("Plain Text"))
{
    RegisterLexerClasses();
}

TSyntaxManager::~TSyntaxManager()
{
    Destroying();
    OnChange = nullptr;
    // Each lexer leaves the list as it goes.
    while (!FList.isEmpty())
        delete FList.last();
}

TSyntAnalyzer* TSyntaxManager::GeItem(int Index) const
{
    if (Index < 0 || Index >= AnalyzerCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FList[Index];
}

// Null and a lexer already listed are ignored. FModified is left alone here, so AddAnalyzer sets
// it itself.
void TSyntaxManager::AddLexer(TSyntAnalyzer* Lexer)
{
    if (Lexer && !FList.contains(Lexer))
        FList.append(Lexer);
}

void TSyntaxManager::RemoveLexer(TSyntAnalyzer* Lexer)
{
    if (!FList.removeOne(Lexer))
        return;
    FModified = true;
    // The current lexer must be null or a member of the list, so it is dropped along with its
    // lexer and the check mark moves to the plain-text entry.
    if (FCurrentLexer == Lexer) {
        FCurrentLexer = nullptr;
        UpdateCheckMarks();
    }
}

TSyntAnalyzer* TSyntaxManager::AddAnalyzer()
{
    auto* lexer = new TLibSyntAnalyzer(Owner());
    lexer->SetName(lexer->GetUniqueComponentName(QStringLiteral("SyntAnal")));
    lexer->SetParentComponent(this);
    FModified = true;
    return lexer;
}

void TSyntaxManager::Clear()
{
    while (!FList.isEmpty())
        delete FList.last();
    Change();
    // Set after the notice, so the library counts as modified even if an OnChange handler cleared
    // the flag.
    FModified = true;
}

void TSyntaxManager::Move(int CurIndex, int NewIndex)
{
    // Both calls serve only to throw EListError on a bad index, before anything has moved.
    GeItem(CurIndex);
    GeItem(NewIndex);
    FList.move(CurIndex, NewIndex);
    FModified = true;
}

TSyntAnalyzer* TSyntaxManager::FindAnalyzer(const QString& LexerName) const
{
    for (TSyntAnalyzer* lexer : FList)
        if (lexer->LexerName().compare(LexerName, Qt::CaseInsensitive) == 0)
            return lexer;
    return nullptr;
}

namespace {

bool Offered(const TSyntAnalyzer* lexer) { return LexerOffered(lexer->Internal(), lexer->Extentions()); }

QStringList ExtensionsOf(const TSyntAnalyzer* lexer)
{
    return lexer->Extentions().split(u' ', Qt::SkipEmptyParts);
}

}  // namespace

// k counts offered lexers from 1, as GetFilterIndex does. With FilterIdx 0 the first lexer taking
// the extension ends the search, since k is already above 0. With FilterIdx 3 the third offered
// lexer is returned even if the first one matched; should only two be offered, the loop runs out
// and the last match stands. An empty extension gives null whatever the index.
TSyntAnalyzer* TSyntaxManager::AnalyzerForFile(const QString& FileName, int FilterIdx) const
{
    const QString ext = LexerChoiceExtension(FileName);
    if (ext.isEmpty())
        return nullptr;
    TSyntAnalyzer* answer = nullptr;
    int k = 0;
    for (TSyntAnalyzer* lexer : FList) {
        if (!Offered(lexer))
            continue;
        ++k;
        if (k == FilterIdx)
            return lexer;
        if (ExtensionsTake(lexer->Extentions(), ext)) {
            answer = lexer;
            if (k > FilterIdx)
                break;
        }
    }
    return answer;
}

int TSyntaxManager::GetFilterIndex(const TSyntAnalyzer* Lexer) const
{
    int k = 0;
    for (const TSyntAnalyzer* lexer : FList)
        if (Offered(lexer)) {
            ++k;
            if (lexer == Lexer)
                return k;
        }
    return k + 1;
}

QString TSyntaxManager::GetFilesFilter() const
{
    QString filter = QStringLiteral("All files (*.*)|*.*");
    for (const TSyntAnalyzer* lexer : FList) {
        if (lexer->Internal())
            continue;
        const QStringList exts = ExtensionsOf(lexer);
        if (exts.isEmpty())
            continue;
        QStringList masks;
        for (const QString& e : exts)
            masks << QStringLiteral("*.") + e;
        const QString mask = masks.join(u';');
        QString name = lexer->LexerName();
        // Only the part after the last group mark is shown: a lexer "Web::HTML" with extensions
        // "htm html" adds "|HTML (*.htm;*.html)|*.htm;*.html".
        const qsizetype sep = name.lastIndexOf(QStringLiteral("::"));
        if (sep >= 0)
            name = name.mid(sep + 2);
        // Both values go into one arg call, so a percent sign in the lexer's name is not taken for
        // a place marker.
        filter += QStringLiteral("|%1 (%2)|%2").arg(name, mask);
    }
    return filter;
}

void TSyntaxManager::SetCurrentLexer(TSyntAnalyzer* Value)
{
    if (Value == FCurrentLexer || (Value && !FList.contains(Value)))
        return;
    FCurrentLexer = Value;
    UpdateCheckMarks();
}

bool TSyntaxManager::Customize()
{
    ExecuteLexerLibraryDlg(this);
    Change();
    return true;
}

void TSyntaxManager::Change()
{
    // The menu comes first, so an OnChange handler already sees the new entries.
    RebuildMenu();
    if (OnChange)
        OnChange(this);
}

QList<QObject*> TSyntaxManager::GetChildren(const QObject*) const
{
    QList<QObject*> result;
    if (ComponentState().testFlag(csDestroying))
        return result;
    for (TSyntAnalyzer* lexer : FList)
        result << lexer;
    return result;
}

QList<const QMetaObject*> TSyntaxManager::AllowedChildClasses() const
{
    return {&TLibSyntAnalyzer::staticMetaObject};
}

void TSyntaxManager::OnReadError(const QString& Message, bool& Handled)
{
    QString message = Message;
    // AddLexer appends, so the last lexer is the newest one, and its name tells the user how far
    // reading had got.
    if (!FList.isEmpty())
        message = QStringLiteral("Error in lexer: ") + FList.last()->Name() + QStringLiteral(". ") + Message;
    TLoadableComponent::OnReadError(message, Handled);
}

// ---- loading and saving ----

template <typename Load>
void TSyntaxManager::LoadAtomically(Load&& load)
{
    // The file is read into a library of its own, under an owner of its own, so that its
    // lexers keep the names the file gives them. Only a complete read replaces the
    // lexers here; after a failure this library is exactly as it was.
    TComponent staging;
    // Owned by staging, so an exception from load frees this library on the way out, before
    // TakeLexersOf has touched anything.
    auto* fresh = new TSyntaxManager(&staging);
    load(*fresh);
    TakeLexersOf(fresh);
    Change();
    // Must come last: deleting the old lexers runs RemoveLexer, which sets the flag.
    FModified = false;
}

void TSyntaxManager::TakeLexersOf(TSyntaxManager* Source)
{
    for (TSyntAnalyzer* lexer : FList)
        lexer->StopClientsFinishing();
    while (!FList.isEmpty())
        delete FList.last();
    QObject* owner = Owner();
    // A copy keeps the loop steady while the lexers change over to this library.
    const QList<TSyntAnalyzer*> lexers = Source->FList;
    for (TSyntAnalyzer* lexer : lexers) {
        // A name another component of the owner uses is changed as a read would change it.
        const QString name = lexer->Name();
        lexer->setParent(owner);
        const QObject* clash = owner ? FindOwnedComponent(owner, name) : nullptr;
        // The lexer already belongs to the owner here, so the search may find the lexer itself,
        // which is no clash.
        if (clash && clash != lexer) {
            lexer->setObjectName(QString());
            lexer->SetName(UniqueComponentName(owner, lexer->ClassName().mid(1)));
        }
        lexer->SetParentComponent(this);
    }
}

void TSyntaxManager::LoadFromFile(const QString& FileName)
{
    // The qualified call picks the base class's reader; a plain call would land in this override
    // again and nest without end.
    LoadAtomically([&](TSyntaxManager& fresh) { fresh.TLoadableComponent::LoadFromFile(FileName); });
    FFileName = FileName;
}

void TSyntaxManager::LoadForFile(const QString& LibraryFile, const QString& FileName)
{
    LoadAtomically([&](TSyntaxManager& fresh) {
        QFile file(LibraryFile);
        if (!file.open(QIODevice::ReadOnly))
            throw EFOpenError(
                QStringLiteral("Cannot open file \"%1\". %2").arg(LibraryFile, file.errorString()));
        fresh.LoadSelectedFromStream(file, [&](TFormObject& form) { KeepLexersForFile(form, FileName); });
    });
}

void TSyntaxManager::LoadFromStream(QIODevice& Stream)
{
    LoadAtomically([&](TSyntaxManager& fresh) { fresh.TLoadableComponent::LoadFromStream(Stream); });
}

void TSyntaxManager::SaveToFile(const QString& FileName)
{
    TAtomicFileWriter file(FileName);
    if (!file.Open())
        throw EFCreateError(file.ErrorString());
    SaveToStream(file.Device());  // an exception drops the new file; the old file stays
    // Flushing first brings write errors to light before the backup is replaced.
    if (!file.Flush())
        throw EWriteError(file.ErrorString());
    // The previous file becomes the backup before the new one takes its place; a backup
    // that cannot be written stops the save with both files as they were.
    if (QFile::exists(FileName)) {
        const QString backup = FileName + QStringLiteral(".bak");
        QFile source(FileName);
        if (!source.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, source.errorString()));
        const QByteArray previous = source.readAll();
        if (QString error; !WriteFileAtomically(backup, previous, &error))
            throw EWriteError(error);
    }
    if (!file.Commit())
        throw EWriteError(file.ErrorString());
    FFileName = FileName;
    FModified = false;
}
