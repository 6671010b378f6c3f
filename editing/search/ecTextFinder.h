#pragma once
// The search engine behind every find and replace operation: one match of a text or a
// regular expression inside a stretch of a string, forwards or backwards. Positions are
// 1-based character indexes; a range is inclusive at both ends, a match is returned as
// its first character and the position just after its last one.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class TecRegExpr;

// One stretch of text still to be searched by a run (inclusive 1-based bounds).
struct TSearchRange {
    int RangeStart = 0;
    int RangeEnd = 0;
};

class TTextFinder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FindText READ FindText WRITE SetFindText)
    Q_PROPERTY(TSearchOptions Flags READ Flags WRITE SetFlags)

public:
    enum TSearchOption {
        ftCaseSensitive = 1 << 0,
        ftWholeWordOnly = 1 << 1,
        ftBackward = 1 << 2,
        ftSelectedText = 1 << 3,
        ftEntireScope = 1 << 4,
        ftRegularExpr = 1 << 5,
        ftPromtOnReplace = 1 << 6,
        ftReplaceTemplate = 1 << 7,
    };
    Q_DECLARE_FLAGS(TSearchOptions, TSearchOption)
    Q_FLAG(TSearchOptions)

    // Why the last Find that failed stopped: nothing there, or a reason worth telling the
    // user because the text was not really searched.
    enum class TFindFailure { None, BadExpression, BudgetExceeded };

    explicit TTextFinder(QObject* Parent = nullptr);
    ~TTextFinder() override;

    QString FindText() const { return FFindText; }
    virtual void SetFindText(const QString& Value) { FFindText = Value; }
    TSearchOptions Flags() const { return FFlags; }
    void SetFlags(TSearchOptions Value) { FFlags = Value; }

    // The first match of FindText inside StartPos..EndPos of Text, scanning in the given
    // direction (ftBackward plays no part here). On success StartPos and EndPos hold the
    // match. A regular-expression match may run past EndPos. CodePage goes to the
    // expression.
    bool Find(const QString& Text, int& StartPos, int& EndPos, bool Backward, int CodePage = 0);

    // Why the last failed Find failed and, for a bad expression or an exhausted step
    // budget, the message to show; cleared by every Find.
    TFindFailure LastFailure() const { return FLastFailure; }
    QString LastFailureMessage() const;

    // The expression of the last regular-expression search (its captures describe the
    // last match); none before the first such search.
    TecRegExpr* RegExpr() const { return FRegExpr.get(); }

protected:
    // Whole words: the match must not continue a word on either side.
    static bool WordEdgesHold(const QString& Text, int Start, int Length);
    // Brings the expression in line with FindText and the options; false (with the
    // failure recorded) when it does not compile.
    bool PrepareExpression(int CodePage);

    QString FFindText;
    TSearchOptions FFlags;
    std::unique_ptr<TecRegExpr> FRegExpr;
    int FLastSearchPos = 0;
    TFindFailure FLastFailure = TFindFailure::None;
    QString FExpressionError;
    bool FExpressionChecked = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TTextFinder::TSearchOptions)

// A search history, newest first: an entry equal to Text (ignoring case) is dropped and
// Text goes to the top.
void AddToSearchHistory(QStringList& History, const QString& Text);
// The history as one text: each entry escaped to plain ANSI, joined by CR LF; and back.
QString EncodeSearchHistory(const QStringList& History);
QStringList DecodeSearchHistory(const QString& Encoded);
