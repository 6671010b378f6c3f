#pragma once
// What must hold for any bytes read as a word-list file (or imported as plain text): the
// words come out in list order, each is found by both look-ups, and a list saved and read
// again has the same words, title and language. The fuzzer stops on the first fault; the
// corpus replay test reports it.

#include "editing/highlight/ecDictionary.h"
#include "platform/TextCodings.h"
#include "platform/UserPrompt.h"

#include <QBuffer>

namespace WordListCheck {

// Answers every question with Yes, so plain texts are imported.
class YesPrompt : public UserPrompt {
public:
    YesPrompt() { RegisterUserPrompt(this); }
    ~YesPrompt() override { RegisterUserPrompt(nullptr); }
    int Ask(const QString&, TMsgDlgType, TMsgDlgButtons) override { return mrYes; }
};

inline TecDictionaryWords* Read(TecDictionary& dict, const QByteArray& bytes)
{
    TecDictionaryWords* list = dict.Add(QStringLiteral("fuzz"), QString());
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    list->LoadFromDevice(buffer, QStringLiteral("fuzz.dic"));
    return list;
}

// Empty when every rule holds, else what broke.
inline QString Check(const QByteArray& input)
{
    YesPrompt yes;
    TecDictionary dict;
    TecDictionaryWords* list = Read(dict, input);
    const QStringList& words = list->Words();
    for (int i = 1; i < words.size(); ++i)
        if (CompareDictionaryWords(words.at(i - 1), words.at(i)) > 0)
            return QStringLiteral("words %1 and %2 out of order").arg(i - 1).arg(i);
    for (int i = 0; i < words.size(); ++i) {
        int index = -1;
        if (!list->Contains(words.at(i)) || !list->Find(words.at(i), index) ||
            CompareDictionaryWords(words.at(index), words.at(i)) != 0)
            return QStringLiteral("word %1 not found").arg(i);
        if (!dict.CheckWord(words.at(i)))
            return QStringLiteral("word %1 not correct").arg(i);
    }

    QByteArray saved;
    try {
        saved = list->SaveToBytes();
    } catch (const ELostCharsError&) {
        return {};  // the list's code page cannot hold what was decoded into it
    }
    TecDictionaryWords* back = Read(dict, saved);
    if (back->Words() != words)
        return QStringLiteral("saved words do not read back");
    if (back->Title() != list->Title() || back->Language() != list->Language())
        return QStringLiteral("saved header does not read back");
    if (!back->SortedSource() || back->Coding() != list->Coding())
        return QStringLiteral("saved list is not read as a sorted list in its coding");
    return {};
}

}  // namespace WordListCheck
