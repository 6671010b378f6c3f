// The dictionary: its word lists, the answers it gives and the INI section it keeps.

#include "editing/highlight/ecDictionary.h"

#include "editing/highlight/DictionariesDlg.h"
#include "editing/highlight/ecSpellChecker.h"
#include "engine/ecStrUtils_text.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <map>

namespace {

// Both spellings are part of the stored settings: with others, LoadCfg would no longer find what
// was saved before.
const QString Section = QStringLiteral("Dectionaries");
const QString ListKey = QStringLiteral("Dectionary");

QString Quoted(const QString& S)
{
    QString q = S;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Gives four fields, the count ApplyCfgValue insists on. Quoting keeps a semicolon or quote in a
// name from splitting it: an active list from a.dic titled My "A" with no language becomes
// 1;"a.dic";"My ""A""";"".
QString CfgValue(const TecDictionaryWords* List)
{
    return (List->Active() ? QStringLiteral("1") : QStringLiteral("0")) + u';' + Quoted(List->FileName()) + u';' +
           Quoted(List->Title()) + u';' + Quoted(List->Language());
}

}  // namespace

TecDictionary::TecDictionary(QObject* AOwner) : TComponent(AOwner)
{
    FSkipped = Add(QStringLiteral("Skipped words"), QString());
    FUser = Add(QStringLiteral("User's dictionary"), QString());
    FSkipped->SetActive(true);
    FUser->SetActive(true);
}

TecDictionary::~TecDictionary()
{
    // Iterates over a copy, since a checker that detaches itself while being told would erase from
    // FCheckers under the loop.
    for (TecSpellChecker* checker : std::vector<TecSpellChecker*>(FCheckers))
        checker->SetDictionary(nullptr);
    // Keeps ListDestroyed from erasing out of FLists while the loop below walks it.
    FDestroyingLists = true;
    for (TecDictionaryWords* list : FLists) {
        list->FOwner = nullptr;
        delete list;
    }
}

TecDictionaryWords* TecDictionary::Add(const QString& Title, const QString& FileName)
{
    auto* list = new TecDictionaryWords(this);
    list->SetTitle(Title);
    FLists.push_back(list);
    if (!FileName.isEmpty())
        list->Load(FileName);
    return list;
}

void TecDictionary::ListDestroyed(TecDictionaryWords* List)
{
    if (FDestroyingLists)
        return;
    std::erase(FLists, List);
    // A destroyed special list must be forgotten, or SaveCfg would follow a dangling pointer;
    // ApplyCfgValue can create it anew.
    if (List == FSkipped)
        FSkipped = nullptr;
    if (List == FUser)
        FUser = nullptr;
}

// One active list holding the word settles it, so the loop goes on after a miss. With the two
// special lists empty and no other list active, each word passes; one active ordinary list without
// the word, even an empty one, makes it wrong.
bool TecDictionary::CheckWord(const QString& AWord) const
{
    bool result = true;
    for (const TecDictionaryWords* list : FLists) {
        if (!list->Active())
            continue;
        if (list->Contains(AWord))
            return true;
        // An empty special list has no say; any other list without the word has.
        if (!IsSpecial(list) || list->Count() > 0)
            result = false;
    }
    return result;
}

// Appends to St without clearing it. A word held by two lists is appended twice, and inactive
// lists take part as well.
int TecDictionary::GetNearestWords(const QString& S, QStringList& St, int MaxEdits) const
{
    int added = 0;
    for (const TecDictionaryWords* list : FLists)
        for (const QString& word : list->Words())
            if (WordEditDistance(S, word, MaxEdits) <= MaxEdits) {
                St.append(word);
                ++added;
            }
    return added;
}

bool TecDictionary::Customize()
{
    TDictionariesDlg dlg;
    dlg.SetDictionary(this);
    dlg.exec();
    return true;
}

void TecDictionary::SaveCfg(TMemIniFile& IniFile) const
{
    IniFile.WriteInteger(Section, QStringLiteral("Count"), Count() - 2);
    if (FSkipped)
        IniFile.WriteString(Section, QStringLiteral("SkipDict"), CfgValue(FSkipped));
    if (FUser)
        IniFile.WriteString(Section, QStringLiteral("UserDict"), CfgValue(FUser));
    int n = 0;
    for (const TecDictionaryWords* list : FLists)
        if (!IsSpecial(list))
            IniFile.WriteString(Section, ListKey + QString::number(++n), CfgValue(list));
}

// List is a reference, so a special list created here is stored in FSkipped or FUser and counts as
// special from then on. A value without exactly four fields is ignored whole.
void TecDictionary::ApplyCfgValue(TecDictionaryWords*& List, const QString& Value)
{
    TzStringList items;
    items.Delimiter = u';';
    items.QuoteChar = u'"';
    items.SetDelimitedText(Value);
    if (items.size() != 4)
        return;
    if (!List)
        List = Add(QString(), QString());
    List->SetTitle(items.at(2));
    List->SetLanguage(items.at(3));
    List->SetActive(items.at(0) == u"1");
    List->SetFileName(items.at(1));
}

void TecDictionary::LoadCfg(const TMemIniFile& IniFile)
{
    const int count = IniFile.ReadInteger(Section, QStringLiteral("Count"), 0);
    if (IniFile.ValueExists(Section, QStringLiteral("SkipDict")))
        ApplyCfgValue(FSkipped, IniFile.ReadString(Section, QStringLiteral("SkipDict"), QString()));
    if (IniFile.ValueExists(Section, QStringLiteral("UserDict")))
        ApplyCfgValue(FUser, IniFile.ReadString(Section, QStringLiteral("UserDict"), QString()));
    // Only the numbered keys present are visited, so a huge Count costs nothing.
    std::map<int, QString> numbered;
    // The number decides, not the order of keys: the map puts 2 before 10. Keys numbered above
    // Count are skipped, and of two keys with the same number, such as 1 and 01, the first wins.
    for (const QString& key : IniFile.ReadSection(Section)) {
        if (!key.startsWith(ListKey, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int n = key.mid(ListKey.size()).toInt(&ok);
        if (ok && n >= 1 && n <= count && !numbered.contains(n))
            numbered.emplace(n, IniFile.ReadString(Section, key, QString()));
    }
    for (const auto& [n, value] : numbered) {
        TecDictionaryWords* list = nullptr;
        ApplyCfgValue(list, value);
    }
}

void TecDictionary::AttachChecker(TecSpellChecker* Checker)
{
    // A null or already attached checker is ignored, so each one is told once.
    if (Checker && std::find(FCheckers.begin(), FCheckers.end(), Checker) == FCheckers.end())
        FCheckers.push_back(Checker);
}

void TecDictionary::DetachChecker(TecSpellChecker* Checker) { std::erase(FCheckers, Checker); }

void TecDictionary::NotifyCheckers()
{
    for (TecSpellChecker* checker : std::vector<TecSpellChecker*>(FCheckers)) {
        checker->Clear();
        checker->RunAnalysis();
    }
}
