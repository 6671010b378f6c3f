#pragma once
// Replacing matches in an editor, one by one or all at once, optionally asking before
// each. Replacing everything in a range finds all matches in one pass over the text and
// applies them as one change, so a large text is not edited and scanned again per match.

#include "editing/search/ecFindDialog.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Asks about one match before it is replaced; the replace window provides the question
// window, tests a recording fake.
class IReplacePrompt {
public:
    virtual ~IReplacePrompt() = default;
    // Question: the prompt with the searched text. Anchor: the screen point of the match
    // start; LineHeight: the height of its line; AutoPos: place the window next to the
    // match (PlaceReplacePrompt) rather than in the screen's centre.
    // Answers mrYes, mrNo, mrCancel or mrAll.
    virtual int AskReplace(const QString& Question, QPoint Anchor, int LineHeight, bool AutoPos) = 0;
};

// Where the question window of a given size goes on a screen's available area: above
// the match when it fits there, else below the match's line, always inside the screen;
// centred when AutoPos is off.
QRect PlaceReplacePrompt(QPoint Anchor, int LineHeight, QSize Window, const QRect& Screen, bool AutoPos);

class TSyntReplaceDialog : public TSyntFindDialog {
    Q_OBJECT
    Q_PROPERTY(QString ReplaceText READ ReplaceText WRITE SetReplaceText)
    Q_PROPERTY(QStringList ReplaceHistory READ ReplaceHistory WRITE SetReplaceHistory)
    Q_PROPERTY(QString ReplacePrompt READ ReplacePrompt WRITE SetReplacePrompt)
    Q_PROPERTY(bool AutoPosPrompt READ AutoPosPrompt WRITE SetAutoPosPrompt)
    Q_PROPERTY(QString EncReplaceHistory READ EncReplaceHistory WRITE SetEncReplaceHistory STORED false)

public:
    // May change the text that replaces the match Source.
    using TOnReplaceTextEvent = std::function<void(TSyntReplaceDialog* Sender, const QString& Source, QString& ReplaceWith)>;

    explicit TSyntReplaceDialog(QObject* Parent = nullptr);
    ~TSyntReplaceDialog() override;

    QString ReplaceText() const { return FReplaceText; }
    void SetReplaceText(const QString& Value) { FReplaceText = Value; }
    QStringList ReplaceHistory() const { return FReplaceHistory; }
    void SetReplaceHistory(const QStringList& Value) { FReplaceHistory = Value; }
    void AddReplaceHistory(const QString& Text) { AddToSearchHistory(FReplaceHistory, Text); }
    QString EncReplaceHistory() const { return EncodeSearchHistory(FReplaceHistory); }
    void SetEncReplaceHistory(const QString& Value) { FReplaceHistory = DecodeSearchHistory(Value); }
    QString ReplacePrompt() const { return FReplacePrompt; }
    void SetReplacePrompt(const QString& Value) { FReplacePrompt = Value; }
    bool AutoPosPrompt() const { return FAutoPosPrompt; }
    void SetAutoPosPrompt(bool Value) { FAutoPosPrompt = Value; }

    TOnReplaceTextEvent OnReplaceText;

    // The question window (not owned); without one the built-in window asks with Yes, No,
    // Cancel and All.
    IReplacePrompt* Prompt() const { return FPrompt; }
    void SetPrompt(IReplacePrompt* Value) { FPrompt = Value; }

    bool IsReplaceDialog() const override { return true; }

    // Of the last run: matches replaced, and matches the editor refused to change (left
    // as they were). A declined match is neither.
    int ReplacedCount() const { return FReplacedCount; }
    int RefusedCount() const { return FRefusedCount; }

protected:
    std::unique_ptr<QDialog> CreateDialogForm() override;
    void OptionsToForm(QDialog* Form) override;
    void FormToOptions(QDialog* Form) override;
    void StartRun() override;
    bool SearchInRange(int StartPos, int EndPos, bool Backward, bool& ToAll, bool& Prompt) override;

private:
    // The text that replaces the match at StartPos (1-based) of the editor's text.
    QString ReplacementFor(const QString& Text, int StartPos, int Length);
    int AskAbout(int StartPos);
    // Replaces every match of StartPos..EndPos at once; the number of matches found.
    // CaretAfter becomes where the search would go on (0-based), -1 when nothing changed.
    int ReplaceAllInRange(int StartPos, int EndPos, bool Backward, int& CaretAfter);

    QString FReplaceText;
    QStringList FReplaceHistory;
    QString FReplacePrompt;
    bool FAutoPosPrompt = true;
    IReplacePrompt* FPrompt = nullptr;
    std::unique_ptr<IReplacePrompt> FOwnPrompt;
    int FReplacedCount = 0;
    int FRefusedCount = 0;
};
