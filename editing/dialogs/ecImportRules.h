#pragma once
// "Import Rules/Styles": copies items of one kind (styles, token rules, block rules or
// sub-lexer rules) from the other lexers of an owner into a target collection. The lexers
// offered are the lexers owned by LexOwner whose collection of the target's kind is not
// empty; the items ticked are appended to the target on OK, each a copy of its source
// (names of styles and parent blocks are resolved in the target's lexer by the model).

#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TSyntAnalyzer;
class TSyntCollection;
class TSyntCollectionItem;

class TImportRules : public QDialog {
    Q_OBJECT

public:
    explicit TImportRules(QWidget* Parent = nullptr);
    ~TImportRules() override;

    // The target; setting it fills the lexer list again (from LexOwner, so set that first).
    TSyntCollection* Collection() const { return FCollection; }
    void SetCollection(TSyntCollection* Value);
    // Whose lexers are offered: for the lexers of a library, the library's owner.
    QObject* LexOwner() const { return FLexOwner; }
    void SetLexOwner(QObject* Value) { FLexOwner = Value; }

    // The collection of Lexer of the same kind as Target; none for any other kind.
    static TSyntCollection* SameKindCollection(const TSyntCollection* Target, const TSyntAnalyzer* Lexer);

    // The lexer listed in a row, and the source item of a row of the item list; none when
    // it is gone since.
    TSyntAnalyzer* LexerAt(int Row) const;
    TSyntCollectionItem* SourceItemAt(int Row) const;

    QLabel* Label1 = nullptr;
    QListWidget* lbLexers = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lvItems = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Closing with OK appends a copy of every ticked item, in list order.
    void done(int Result) override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FillLexers();
    void ShowLexer();
    void UpdateOK();

    QPointer<TSyntCollection> FCollection;
    QPointer<QObject> FLexOwner;
    QList<QPointer<TSyntAnalyzer>> FLexers;
    QList<QPointer<TSyntCollectionItem>> FItems;
};
