#pragma once
// The code templates of a lexer: a list of the templates (ticked when Advanced), buttons to
// add, delete and edit one, and an editor for the selected template's code. Changes go
// straight into the collection the frame is given, so the dialog that places it decides
// whether they are kept. Names are checked before anything is added or renamed: not empty,
// no blanks or control characters, and unique regardless of the case of A to Z.

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCodeTemplate;
class TCodeTemplates;
class TSyntaxMemo;

class TSyntCodeTemplFrame : public QWidget {
    Q_OBJECT

public:
    explicit TSyntCodeTemplFrame(QWidget* Parent = nullptr);
    ~TSyntCodeTemplFrame() override;

    TCodeTemplates* Templates() const { return FTemplates; }
    // Refills the list from Value (none: the list stays empty). Code typed for the template
    // shown before is stored into it first.
    void SetTemplates(TCodeTemplates* Value);

    // The template a row stands for; none when it is gone.
    TCodeTemplate* TemplateOfItem(const QTreeWidgetItem* Item) const;
    // The selected template; none without a selection.
    TCodeTemplate* Selected() const;
    // The row of a template; none when the list has none for it.
    QTreeWidgetItem* ItemOfTemplate(const TCodeTemplate* Template) const;

    // The buttons: each opens its question and acts on the answer. A rejected name is
    // reported through the application's error report and changes nothing.
    void AddTemplate();
    void EditTemplate();
    void DeleteTemplate();

    // Raises Exception with the message the user reads when Name may not be given to a
    // template of Templates; Self (the template being renamed) is not compared with itself.
    static void CheckTemplateName(const TCodeTemplates* Templates, const QString& Name, const TCodeTemplate* Self);

    QLabel* Label1 = nullptr;
    QTreeWidget* lvTemplates = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnEdit = nullptr;
    QLabel* Label2 = nullptr;
    TSyntaxMemo* SyntaxMemo1 = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QTreeWidgetItem* AddRow(TCodeTemplate* Template);
    void ShowRow(QTreeWidgetItem* Item, const TCodeTemplate* Template);
    // The selection or a row's tick changed (Changed: the row whose tick it was).
    void ListChanged(QTreeWidgetItem* Changed);
    // Typed code goes to the template whose code the editor shows.
    void StoreCode();
    void ClearList();
    void UpdateButtons();

    QPointer<TCodeTemplates> FTemplates;
    // The template whose code the editor holds.
    QPointer<TCodeTemplate> FShown;
};
