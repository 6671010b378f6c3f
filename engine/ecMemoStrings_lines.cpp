// The string-list face of the store: line insertion and removal, whole-list assignment,
// component streaming of the lines, and the optional object per line.

#include "engine/ecMemoStrings.h"

#include <QObject>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

[[noreturn]] void ListIndexError(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

}  // namespace

void TSyntMemoStrings::Insert(int Index, const QString& S)
{
    const int n = Count();
    if (Index < 0 || Index > n)
        ListIndexError(Index);
    DropUndoHistory();
    if (Index < n) {
        InsertTxt(S + kCrLf, FLines[Index]);
    } else if (n == 0) {
        if (!S.isEmpty()) {
            InsertTxt(S, 0);
        } else {
            // An empty first line is still a line: a list read back line by line must
            // not lose it.
            FLines.Assign({0});
            FitLineLists();
            FLineStates[0] = lsNew;
            FireChange(0, 0, 1);
        }
    } else {
        InsertTxt(kCrLf + S, TextLength());
    }
}

int TSyntMemoStrings::Add(const QString& S)
{
    const int index = Count();
    Insert(index, S);
    return index;
}

void TSyntMemoStrings::Delete(int Index)
{
    const int n = Count();
    if (Index < 0 || Index >= n)
        ListIndexError(Index);
    DropUndoHistory();
    if (Index == n - 1 && IsNullEnd()) {
        if (Index == 0) {
            DeleteTxt(0, TextLength());
            return;
        }
        // From the start of the previous line's break: CR LF, or a lone CR or LF.
        const int start = FLines[Index];
        const int breakLength = start >= 2 && FText[start - 2] == u'\r' && FText[start - 1] == u'\n' ? 2 : 1;
        DeleteTxt(start - breakLength, TextLength() - start + breakLength);
        return;
    }
    DeleteTxt(FLines[Index], LineSpace(Index));
}

void TSyntMemoStrings::AddStrings(const QStringList& Strings, const QList<QObject*>& Objects)
{
    if (Strings.isEmpty())
        return;
    DropUndoHistory();
    QString s;
    qsizetype size = 2;
    for (const QString& line : Strings)
        size += line.size() + 2;
    s.reserve(size);
    int firstLine = Count() > 0 ? Count() - 1 : 0;  // the empty last line takes the first string
    if (Count() > 0 && IsNullEnd()) {
        s += kCrLf;
        firstLine = Count();
    }
    for (const QString& line : Strings) {
        s += line;
        s += kCrLf;
    }
    InsertTxt(s, TextLength());
    if (SupportObjects())
        for (qsizetype i = 0; i < Objects.size() && i < Strings.size(); ++i)
            PutObject(firstLine + int(i), Objects[i]);
}

void TSyntMemoStrings::AddStrings(const TSyntMemoStrings& Strings)
{
    // A store that frees its objects takes none from another list, which may free them too.
    QList<QObject*> objects;
    if (Strings.FObjects && !FOwnObjects)
        objects = *Strings.FObjects;
    AddStrings(Strings.ToStringList(), objects);
}

void TSyntMemoStrings::Assign(const QStringList& Source)
{
    Clear();
    AddStrings(Source);
    if (FText.endsWith(kCrLf))
        DeleteTxt(TextLength() - 2, 2);
}

void TSyntMemoStrings::Assign(const TSyntMemoStrings& Source)
{
    if (&Source == this)
        return;
    Clear();
    AddStrings(Source);
    if (FText.endsWith(kCrLf))
        DeleteTxt(TextLength() - 2, 2);
}

QStringList TSyntMemoStrings::ToStringList() const
{
    QStringList list;
    list.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        list.append(Get(i));
    return list;
}

bool TSyntMemoStrings::Equals(const TSyntMemoStrings& Other) const
{
    if (Count() != Other.Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != Other.Get(i))
            return false;
    return true;
}

bool TSyntMemoStrings::ShouldWriteStrings(const TSyntMemoStrings* Ancestor) const
{
    return Ancestor ? !Equals(*Ancestor) : Count() > 0;
}

void TSyntMemoStrings::ReadStrings(const QStringList& Strings)
{
    Clear();
    for (const QString& s : Strings)
        Add(s);
}

// ---------------------------------------------------------------------------------------
// Objects

void TSyntMemoStrings::SetObjectsStore(bool Enable, bool OwnObjects)
{
    if (Enable) {
        if (!FObjects) {
            FObjects.emplace(Count(), nullptr);
            FOwnObjects = OwnObjects;
        }
    } else if (FObjects) {
        DeleteOwnedObjects(0, int(FObjects->size()));
        FObjects.reset();
    }
}

QObject* TSyntMemoStrings::GetObject(int Index) const
{
    if (!FObjects || Index < 0 || Index >= FObjects->size())
        return nullptr;
    return (*FObjects)[Index];
}

// Objects stay one per line: an index outside the lines is refused rather than growing
// the list past the text.
void TSyntMemoStrings::PutObject(int Index, QObject* AObject)
{
    if (!FObjects)
        return;
    if (Index < 0 || Index >= FObjects->size())
        ListIndexError(Index);
    QObject*& slot = (*FObjects)[Index];
    if (FOwnObjects && slot != AObject)
        delete slot;
    slot = AObject;
}
