#pragma once
// The editor's completion list: it opens on its command or by itself a moment after the
// user typed a start string (or text a start expression matches backwards), asks its owner
// for the candidates, narrows them while the user keeps typing the word, and replaces the
// whole word with the chosen entry.

#include "editing/popups/ecFormattedPopupList.h"
#include "engine/ecSyntAnal_clients.h"

#include <QFlags>
#include <QTimer>

#include <memory>

class TecRegExpr;
class TCustomAutoCompletePopup;

enum TAutoCompleteOption {
    aoFormatted = 1,
    aoWithColumns = 2,
    aoExactClose = 4,
    aoCaseSensitive = 8,
    aoResetOnInput = 16,
    aoShowEmpty = 32,
};
Q_DECLARE_FLAGS(TAutoCompleteOptions, TAutoCompleteOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAutoCompleteOptions)

enum TAutoCompleteFilter { afNone, afCmpStart, afCmpSubStr, afCharSeq };

using TGetAutoCompleteList =
    std::function<void(QObject* Sender, TCaretPos aPos, QStringList& List, QStringList& Display)>;
using TAfterAutoComplete = std::function<void(QObject* Sender, const QString& Item)>;
using TBeforeAutoComplete = std::function<void(QObject* Sender, QString& Item)>;
using TDefineStartPosition = std::function<void(QObject* Sender, TCaretPos& StartPos)>;
using TAutoCompleteCheckChar = std::function<void(QObject* Sender, char16_t C, bool& IsWord)>;
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
using TFilterItemEvent = std::function<void(TCustomAutoCompletePopup* Sender, const QString& Item,
                                            const QString& DisplayItem, const QString& Filter, bool& Accept)>;
using TGetFilterStringEvent = std::function<void(TCustomAutoCompletePopup* Sender, QString& Filter, bool& Accept)>;

class TCustomAutoCompletePopup : public TFormattedSyntMemoPopupList, public IecTextClient, public IecSyntMemoClient {
    Q_OBJECT

public:
    static constexpr int DefaultDelay = 500;
    static constexpr TAutoCompleteOptions DefaultOptions{aoFormatted | aoWithColumns | aoExactClose | aoShowEmpty};

    explicit TCustomAutoCompletePopup(QObject* Owner = nullptr);
    ~TCustomAutoCompletePopup() override;

    bool Execute() override;
    // Asks the owner for the entries and opens the list at the start position.
    virtual bool OpenList();
    virtual bool CheckChar(char16_t C);
    // The start of the word that ends at cPos.
    virtual TCaretPos DefineStartPos(TCaretPos cPos);
    virtual bool FilterItem(int Index, const QString& Filter);
    // The typed part of the word; Accept false when the caret left the word.
    QString GetFilterString(bool& Accept);

    int Delay() const { return FTimer.interval(); }
    void SetDelay(int Value) { FTimer.setInterval(Value); }
    QString StartString() const { return FStartString; }
    void SetStartString(const QString& Value) { FStartString = Value; }
    QString StartExpr() const;
    void SetStartExpr(const QString& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    TAutoCompleteOptions Options() const { return FOptions; }
    void SetOptions(TAutoCompleteOptions Value);
    TAutoCompleteFilter FilterType() const { return FFilterType; }
    void SetFilterType(TAutoCompleteFilter Value);
    TCaretPos StartPos() const { return FStart; }

    // The delay timer, so a test (or a host with its own clock) can see and drive it.
    const QTimer& DelayTimer() const { return FTimer; }
    // What the delay timer runs when it fires.
    void TimerExpired();

    // Editor notices.
    void TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) override;
    bool CaretPosChanged() override;

    TGetAutoCompleteList OnGetAutoCompleteList;
    TAfterAutoComplete OnAfterComplete;
    TBeforeAutoComplete OnBeforeComplete;
    TDefineStartPosition OnDefineStartPos;
    TAutoCompleteCheckChar OnCheckChar;
    TKeyPressEvent OnKeyPress;
    TFilterItemEvent OnFilter;
    TGetFilterStringEvent OnGetFilterString;

protected:
    virtual void GetAutoCompleteList();
    bool ApplyFilter() override;
    void AcceptItem() override;
    bool ParentKeyDown(QKeyEvent* Event) override;

    // Replaces Length characters at Start with Text and leaves the caret after it.
    virtual void ReplaceWord(int Start, int Length, const QString& Text);
    // For a list that opens by a call of its own rather than at the caret's word.
    void SetStartPos(TCaretPos Value) { FStart = Value; }

private:
    bool StartExprMatches(int EndPos);

    QTimer FTimer;
    TCaretPos FStart;
    QString FStartString;
    int FInputPos = 0;
    bool FEnabled = true;
    std::unique_ptr<TecRegExpr> FStartExpr;
    TAutoCompleteOptions FOptions = DefaultOptions;
    TAutoCompleteFilter FFilterType = afCmpStart;
};

// The same popup as the document window places it, every property reachable by name.
class TAutoCompletePopup : public TCustomAutoCompletePopup {
    Q_OBJECT
    Q_PROPERTY(int Delay READ Delay WRITE SetDelay)
    Q_CLASSINFO("default:Delay", "500")
    Q_PROPERTY(QString StartString READ StartString WRITE SetStartString)
    Q_PROPERTY(QString StartExpr READ StartExpr WRITE SetStartExpr)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("default:Enabled", "True")

public:
    explicit TAutoCompletePopup(QObject* Owner = nullptr) : TCustomAutoCompletePopup(Owner) {}
};
