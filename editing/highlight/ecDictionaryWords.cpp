// One word list: its file format, the import of other texts and the order of its words.

#include "editing/highlight/ecDictionary.h"

#include "engine/ecStrUtils_chars.h"
#include "engine/ecStrUtils_text.h"
#include "platform/AppFolders.h"
#include "platform/CodePages.h"
#include "platform/Exception.h"
#include "platform/UserPrompt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/AtomicFileWriter.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

// The root collation: the same order on every machine, whatever the user's locale.
UCollator* RootCollator()
{
    // Each thread opens its own collator on first use and closes it when the thread ends. A failed
    // opening is kept as null and not tried again in that thread.
    thread_local std::unique_ptr<UCollator, decltype(&ucol_close)> collator = [] {
        UErrorCode err = U_ZERO_ERROR;
        UCollator* c = ucol_open("", &err);
        if (U_SUCCESS(err))
            ucol_setStrength(c, UCOL_TERTIARY);
        return std::unique_ptr<UCollator, decltype(&ucol_close)>(U_SUCCESS(err) ? c : nullptr, &ucol_close);
    }();
    return collator.get();
}

// Expects both words already case-folded. Without a collator the code-unit comparison at the end
// decides alone, so sorting and searching still use one order.
int CompareFolded(const QString& A, const QString& B)
{
    if (UCollator* c = RootCollator()) {
        const UCollationResult r = ucol_strcoll(c, reinterpret_cast<const UChar*>(A.utf16()), int32_t(A.size()),
                                                reinterpret_cast<const UChar*>(B.utf16()), int32_t(B.size()));
        if (r != UCOL_EQUAL)
            return r == UCOL_LESS ? -1 : 1;
    }
    // Ignorable characters can make different words collate equal: code units decide
    // then, so the order stays total and halving finds every word.
    return QString::compare(A, B, Qt::CaseSensitive);
}

// Inner quotes are doubled so that the header can be split again: a"b becomes "a""b".
QString Quoted(const QString& S)
{
    QString q = S;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// The apostrophe counts here, so don't is imported as one word and not as don and t.
bool IsImportChar(QChar C) { return IsWordChar(C) || C == u'\''; }

}  // namespace

int CompareDictionaryWords(const QString& A, const QString& B)
{
    return CompareFolded(A.toCaseFolded(), B.toCaseFolded());
}

QString WordListHeader(const QString& Title, const QString& Language)
{
    return QStringLiteral("ESWL;") + Quoted(Title) + u';' + Quoted(Language);
}

TWordListText ParseWordListText(const QString& Text)
{
    TWordListText result;
    // The bare marker with nothing after it, not even a line break, does not count as a word list.
    if (Text.size() <= 4 || !Text.startsWith(u"ESWL"))
        return result;
    result.InFormat = true;
    qsizetype brk = 4;
    while (brk < Text.size() && !IsLineBreakChar(Text.at(brk)))
        ++brk;
    TzStringList items;
    items.Delimiter = u';';
    items.QuoteChar = u'"';
    // The slice begins with the delimiter after the marker, so item 0 is empty, item 1 is the
    // title and item 2 the language.
    items.SetDelimitedText(QStringView(Text).mid(4, brk - 4));
    if (items.size() > 1)
        result.Title = items.at(1);
    if (items.size() > 2)
        result.Language = items.at(2);
    if (brk >= Text.size())
        return result;
    qsizetype pos = brk + 1;
    // CR LF after the header is one break; if its LF were not skipped, the list would begin with
    // an empty word.
    if (pos < Text.size() && IsLineBreakChar(Text.at(pos)) && Text.at(brk) == u'\r' && Text.at(pos) == u'\n')
        ++pos;
    // The words, one a line; CR, LF and CR LF all end a line.
    const QStringView body = QStringView(Text).mid(pos);
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        // A blank line is kept as an empty word.
        result.Words.append(body.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < body.size() && body.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // The last word counts even without a line break, while a break at the very end adds no empty
    // word.
    if (start < body.size())
        result.Words.append(body.mid(start).toString());
    return result;
}

QStringList ImportWordsFromText(QStringView Text)
{
    QStringList words;
    QSet<QString> seen;
    qsizetype i = 0;
    const qsizetype n = Text.size();
    while (i < n) {
        while (i < n && !IsImportChar(Text.at(i)))
            ++i;
        const qsizetype start = i;
        while (i < n && IsImportChar(Text.at(i)))
            ++i;
        // The whole run has been passed by now, so 2nd is dropped entirely and not cut to nd. An
        // empty run occurs only at the end of the text.
        if (i == start || IsDigitChar(Text.at(start)))
            continue;
        QString word = Text.mid(start, i - start).toString();
        // The first spelling wins: The, the and THE give just The.
        if (!seen.contains(word.toCaseFolded())) {
            seen.insert(word.toCaseFolded());
            words.append(std::move(word));
        }
    }
    std::vector<QString> folded;
    folded.reserve(size_t(words.size()));
    for (const QString& w : words)
        folded.push_back(w.toCaseFolded());
    // Sorting indexes lets each word be folded once instead of at every comparison.
    std::vector<int> order(size_t(words.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return CompareFolded(folded[size_t(a)], folded[size_t(b)]) < 0; });
    QStringList sorted;
    sorted.reserve(words.size());
    for (int k : order)
        sorted.append(words.at(k));
    return sorted;
}

// Counts the fewest insertions, deletions and replacements of code units that turn A into B; case
// matters. Limit + 1 means only "more than Limit". For cat and cut with Limit 1, the last cells of
// the three rows are 2, 2 and 1, so the result is 1.
int WordEditDistance(QStringView A, QStringView B, int Limit)
{
    if (Limit < 0)
        return 0;
    const qsizetype la = A.size();
    const qsizetype lb = B.size();
    // An insertion or deletion changes the length by one, so the distance is at least the
    // difference in length: 3 against 7 characters with Limit 2 gives 3 at once.
    if (std::abs(la - lb) > Limit)
        return Limit + 1;
    // prev[j] is the cost of turning the part of A handled so far into the first j characters of
    // B. Before the first row that part is empty, which takes j insertions.
    std::vector<int> prev(size_t(lb + 1));
    std::vector<int> cur(size_t(lb + 1));
    std::iota(prev.begin(), prev.end(), 0);
    for (qsizetype i = 1; i <= la; ++i) {
        cur[0] = int(i);
        int rowMin = cur[0];
        for (qsizetype j = 1; j <= lb; ++j) {
            const int sub = prev[size_t(j - 1)] + (A.at(i - 1) == B.at(j - 1) ? 0 : 1);
            cur[size_t(j)] = std::min({prev[size_t(j)] + 1, cur[size_t(j - 1)] + 1, sub});
            rowMin = std::min(rowMin, cur[size_t(j)]);
        }
        // Every later row is at least this row's smallest value.
        if (rowMin > Limit)
            return Limit + 1;
        std::swap(prev, cur);
    }
    // The last swap left the finished row in prev. With an empty A it is still the starting row,
    // and the result is the length of B.
    return std::min(prev[size_t(lb)], Limit + 1);
}

// ---- TecDictionaryWords ----

TecDictionaryWords::TecDictionaryWords(TecDictionary* AOwner) : FOwner(AOwner) {}

TecDictionaryWords::~TecDictionaryWords()
{
    if (FOwner)
        FOwner->ListDestroyed(this);
}

// A relative name means the data folder if the file exists there, otherwise the program folder,
// whether or not the file exists in it. Empty and absolute names come back unchanged.
QString TecDictionaryWords::ResolveFileName(const QString& Name)
{
    if (Name.isEmpty() || QDir::isAbsolutePath(Name))
        return Name;
    const QString rel = QDir::fromNativeSeparators(Name);
    const AppFolders& f = Folders();
    // Folder and name are joined without a separator, so the folder strings have to end in one.
    if (!f.dataFolder.isEmpty() && QFileInfo::exists(f.dataFolder + rel))
        return f.dataFolder + rel;
    if (!f.programFolder.isEmpty())
        return f.programFolder + rel;
    return rel;
}

// The reverse of ResolveFileName: cuts the program or data folder off an absolute path. A path
// outside both stays absolute.
QString TecDictionaryWords::StoredFileName(const QString& Path)
{
    if (Path.isEmpty() || !QDir::isAbsolutePath(Path))
        return Path;
    const QString clean = QDir::cleanPath(Path);
    const AppFolders& f = Folders();
    for (const QString& folder : {f.programFolder, f.dataFolder}) {
        if (folder.isEmpty())
            continue;
        // The slash at the end keeps /app/data2/x from being taken for a file under /app/data.
        const QString base = QDir::cleanPath(folder) + u'/';
        if (clean.startsWith(base))
            return clean.mid(base.size());
    }
    return clean;
}

void TecDictionaryWords::ClearWords()
{
    FWords.clear();
    FFolded.clear();
}

// Replaces FWords and FFolded together: Find needs FWords in CompareFolded order, and Contains
// needs the folded form of every word in FFolded. Duplicates stay in FWords but count once in
// FFolded.
void TecDictionaryWords::SetWords(QStringList Words)
{
    std::vector<QString> folded;
    folded.reserve(size_t(Words.size()));
    for (const QString& w : Words)
        folded.push_back(w.toCaseFolded());
    bool sorted = true;
    for (size_t i = 1; i < folded.size() && sorted; ++i)
        sorted = CompareFolded(folded[i - 1], folded[i]) <= 0;
    if (!sorted) {
        std::vector<int> order(folded.size());
        std::iota(order.begin(), order.end(), 0);
        // A stable sort keeps words that differ only in case in the order they came in.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return CompareFolded(folded[size_t(a)], folded[size_t(b)]) < 0; });
        QStringList inOrder;
        inOrder.reserve(Words.size());
        for (int k : order)
            inOrder.append(Words.at(k));
        Words = std::move(inOrder);
    }
    FFolded.clear();
    FFolded.reserve(qsizetype(folded.size()));
    // This empties the keys in folded, so it has to come after the sort that compares them.
    for (QString& f : folded)
        FFolded.insert(std::move(f));
    FWords = std::move(Words);
}

void TecDictionaryWords::NotifyOwner()
{
    if (FOwner)
        FOwner->NotifyCheckers();
}

// The words go before the file is looked at, so a name that cannot be opened leaves an empty,
// inactive list with its former FFileName.
void TecDictionaryWords::Load(const QString& AFileName)
{
    ClearWords();
    const QString path = ResolveFileName(AFileName);
    QFile file(path);
    // Only regular files: a fifo or a device would hold the reader.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        FActive = false;
        return;
    }
    LoadFromDevice(file, StoredFileName(QFileInfo(path).absoluteFilePath()));
}

void TecDictionaryWords::LoadFromDevice(QIODevice& Device, const QString& AFileName)
{
    ClearWords();
    FFileName = AFileName;
    FSortedSource = false;
    // The coding is kept because SaveToBytes writes the list back in the same one.
    FCoding = DetectTextCoding(Device);
    QString text;
    if (!ReadTextByCoding(text, Device, FCoding, 0, AnsiCodePage()).Ok()) {
        ClearWords();
        FActive = false;
        return;
    }
    TWordListText parsed = ParseWordListText(text);
    if (parsed.InFormat) {
        FSortedSource = true;
        FTitle = parsed.Title;
        FLanguage = parsed.Language;
        SetWords(std::move(parsed.Words));
    } else {
        const int answer =
            MessageDlg(QStringLiteral("This file is not a valid dictionary. Import words may take several minutes. "
                                      "Do you want to import words from it?"),
                       mtConfirmation, mbYes | mbNo);
        // The words were cleared at the start, so a refusal leaves the list empty under the new
        // file name, and the owner is not notified.
        if (answer != mrYes)
            return;
        SetWords(ImportWordsFromText(text));
    }
    FActive = true;
    NotifyOwner();
}

QByteArray TecDictionaryWords::SaveToBytes() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteTextSignature(buffer, FCoding);
    QString text = WordListHeader(FTitle, FLanguage) + QStringLiteral("\r\n");
    for (const QString& w : FWords)
        text += w + QStringLiteral("\r\n");
    WriteTextByCoding(text, buffer, FCoding, 0, AnsiCodePage());
    return buffer.data();
}

void TecDictionaryWords::Save(const QString& AFileName)
{
    const QString path = QDir::isAbsolutePath(AFileName) ? AFileName : ResolveFileName(AFileName);
    const QByteArray bytes = SaveToBytes();
    // A failed write throws before the fields below change, so the list keeps its former file
    // name.
    if (QString error; !WriteFileAtomically(path, bytes, &error))
        throw EWriteError(error);
    FFileName = StoredFileName(QFileInfo(path).absoluteFilePath());
    FSortedSource = true;
}

// Halves FWords, which must be in CompareFolded order. Index gets the match or, without one, the
// place to insert: for bat in ant, bee, cat the search looks at bee, then ant, and ends with Index
// 1.
bool TecDictionaryWords::Find(const QString& AWord, int& Index) const
{
    const QString key = AWord.toCaseFolded();
    int low = 0;
    int high = int(FWords.size()) - 1;
    bool found = false;
    while (high >= low) {
        const int middle = (low + high) / 2;
        const int c = CompareFolded(FWords.at(middle).toCaseFolded(), key);
        if (c < 0) {
            low = middle + 1;
        } else {
            // On a match low becomes middle while high falls below it, which ends the loop with
            // Index on the matching word.
            high = middle - 1;
            if (c == 0) {
                found = true;
                low = middle;
            }
        }
    }
    Index = low;
    return found;
}

bool TecDictionaryWords::Contains(const QString& AWord) const { return FFolded.contains(AWord.toCaseFolded()); }

// Refuses a word that is present in any case, and any word while the list is inactive. The change
// stays in memory until Save.
bool TecDictionaryWords::AddWord(const QString& AWord)
{
    if (!FActive || Contains(AWord))
        return false;
    int index = 0;
    // Contains has already ruled out a match, so only the insertion point matters here; inserting
    // there keeps the order that Find relies on.
    Find(AWord, index);
    FWords.insert(index, AWord);
    FFolded.insert(AWord.toCaseFolded());
    FModified = true;
    return true;
}

void TecDictionaryWords::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    // Set before Load, which turns it off again when the file cannot be read; set afterwards, it
    // would hide that failure.
    FActive = Value;
    if (Value) {
        if (!FFileName.isEmpty())
            Load(FFileName);
    } else if (!FModified) {
        ClearWords();
    }
    NotifyOwner();
}

// An inactive list only notes the name; the file is read when SetActive turns the list on.
void TecDictionaryWords::SetFileName(const QString& Value)
{
    if (Value == FFileName)
        return;
    if (FActive)
        Load(Value);
    else
        FFileName = StoredFileName(Value);
}
