#pragma once
// The completion list, the parameter hint and the character picker of a document window's
// editor, and the language services that fill the first two and follow every change of the
// text. What the list offers, and what follows a choice from it (the next list, the hint, the
// colour or font window), depends on the language at the caret. The window owns this and
// lends it its editor, its text as the services read it, and its two countdowns.

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CompletionProvider;
class CompletionProviders;
class DocumentHost;
class ITextView;
class QTimer;
class QWidget;
class TAutoCompletePopup;
class TCustomSyntaxMemo;
class TParamCompletion;
class TecSelCharPopup;
struct TCaretPos;

class TDocumentCompletion {
public:
    // What the completion needs of the window it works in, beside its editor.
    struct Window {
        // The document as the language services read it.
        const ITextView& View;
        // The colour and font windows a placeholder entry opens.
        DocumentHost& Host;
        // The popups' parent, and the owner of the windows they open.
        QWidget& Owner;
        // The key of the language at the caret.
        const QString& Language;
        // The countdowns to the completion list and to the parameter hint.
        QTimer& CompletionTimer;
        QTimer& HintTimer;
    };

    TDocumentCompletion(TCustomSyntaxMemo& Editor, Window Owner);
    TDocumentCompletion(const TDocumentCompletion&) = delete;
    TDocumentCompletion& operator=(const TDocumentCompletion&) = delete;
    // The popups go before the editor they are bound to.
    ~TDocumentCompletion();

    TAutoCompletePopup& List() const { return *FList; }
    TParamCompletion& Hint() const { return *FHint; }
    TecSelCharPopup& CharPicker() const { return *FCharPicker; }

    // The services, one per language, read from the program folder; none before that.
    CompletionProviders* Providers() const { return FProviders.get(); }
    void ReadProviders(const QString& ProgramFolder);

    // The countdowns ran out: the list or the hint opens when the user's settings want it.
    void RunAutoCompleteTimer();
    void RunAutoHintTimer();

    // The completion list's events.
    void AutoCompletePopupGetAutoCompleteList(TCaretPos aPos, QStringList& List, QStringList& Display);
    void AutoCompletePopupBeforeComplete(QString& Item);
    void AutoCompletePopupAfterComplete();
    void AutoCompletePopupCheckChar(char16_t C, bool& IsWord);
    void AutoCompletePopupKeyPress(QChar Key) { LastAutoCompleteKey = Key; }
    void AutoCompletePopupShow();
    // The parameter hint's request for the declarations of FuncName.
    void ParamCompletionGetParams(const QString& FuncName, int aPos);

    // A change of the text reaches the services of the language at the caret, in their order.
    void TellTextChange(int Pos, int Count, int LineChange);
    // How a text change reaches one service; tests put a recorder in its place.
    std::function<void(CompletionProvider& Provider, int Pos, int Count, int LineChange)> TellProvider;

    // The last key typed while the list was open (none when it opened), and the entry taken
    // last as the list offered it.
    QChar LastAutoCompleteKey;
    QString LastAutoCompleteValue;

private:
    TCustomSyntaxMemo& FEditor;
    Window FWindow;
    TAutoCompletePopup* FList = nullptr;
    TParamCompletion* FHint = nullptr;
    TecSelCharPopup* FCharPicker = nullptr;
    std::unique_ptr<CompletionProviders> FProviders;
};
