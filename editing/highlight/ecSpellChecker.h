#pragma once
// The add-on highlighter that marks misspelt words: it scans the editor's text for words
// (letters and digits; "_" separates), asks its dictionary or its events about each and
// draws the wrong ones with a red wavy underline.

#include "editing/highlight/ecHighlighter.h"

#include <functional>

class TecDictionary;
class TecDictionaryWords;

class TecSpellChecker : public TCustomHighlighter, public IecSyntClient {
    Q_OBJECT

public:
    using TCheckWordEvent = std::function<void(TecSpellChecker* Sender, const QString& AWord, int APos, bool& Valid)>;
    using TCheckTextEvent = std::function<void(TecSpellChecker* Sender, const QString& AText, int AStart, int AEnd)>;
    // Which special list AddToDictionary adds to.
    enum TSpecialList { slUserDictionary = 1, slSkippedWords = 2 };

    // No background, a red wavy bottom border.
    explicit TecSpellChecker(QObject* AOwner = nullptr);
    ~TecSpellChecker() override;

    TecDictionary* Dictionary() const { return FDictionary.Get(); }
    // Leaves the old dictionary, joins the new one, drops all marks and scans again.
    void SetDictionary(TecDictionary* Value);
    // Whether scanning can mark anything at all.
    bool CanCheck() const;

    // Adds a word to a list (none: the user's dictionary) and removes the marks of exactly
    // that word; false without a dictionary or when the word was not added.
    bool AddToDictionary(const QString& AWord, TecDictionaryWords* Dict = nullptr);
    bool AddToDictionary(const QString& AWord, TSpecialList Which);

    // The analysis of the editor's lexer finished: words may be scanned again.
    void FormatChanged() override {}
    void Finished() override;

    TCheckWordEvent OnCheckWord;
    TCheckTextEvent OnCheckText;

protected:
    int CheckRange(const QString& Text, int StartPos, int EndPos) override;

private:
    void CheckWordAt(const QString& Text, int Start, int Length);

    TComponentRef<TecDictionary> FDictionary;
};
