#include "app/ActionStates.h"

#include "document/DocumentView.h"
#include "platform/Action.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QWidget>

namespace {

bool WithDocument(const ActionStateInputs& s) { return s.document; }
// Compiling needs a variant; without a project it also needs a document to compile.
bool CanCompile(const ActionStateInputs& s) { return s.variantSelected && (s.projectOpen || s.document); }
bool WithProject(const ActionStateInputs& s) { return s.projectOpen; }
bool WithoutProject(const ActionStateInputs& s) { return !s.projectOpen; }
bool WithSelection(const ActionStateInputs& s) { return s.document && s.selection; }
bool WithChanges(const ActionStateInputs& s) { return s.document && s.modified; }
bool WithPages(const ActionStateInputs& s) { return s.pages > 0; }
bool WithSidePanel(const ActionStateInputs& s) { return s.document && s.sidePanel; }

void Apply(QObject* item, bool on, bool tick)
{
    if (auto* action = qobject_cast<TAction*>(item)) {
        if (tick)
            action->SetChecked(on);
        else
            action->SetEnabled(on);
    } else if (auto* menu = qobject_cast<QMenu*>(item)) {
        menu->setEnabled(on);
    } else if (auto* qaction = qobject_cast<QAction*>(item)) {
        if (tick) {
            qaction->setCheckable(true);
            qaction->setChecked(on);
        } else {
            qaction->setEnabled(on);
        }
    } else if (auto* widget = qobject_cast<QWidget*>(item)) {
        widget->setEnabled(on);
    }
}

}  // namespace

const QList<ActionStateRow>& ActionStateTable()
{
    static const QList<ActionStateRow> table = {
        {{"acWlasciwosciPliku", "acPowiekszCzcionke", "acPomniejszCzcionke", "acZwinWszystkie", "acRozwinWszystkie",
          "acPowielLinie", "acZamienLinieMiejscami", "acPolaczLinie", "acRozdzielLinie", "acPrzesunDoGory",
          "acPrzesunLinieDoDolu", "acZapiszPlikJako", "mnZaznacz", "mnKonwertuj", "mnSortuj", "mnPrzetworz",
          "mnPanelNarzedzi", "mnUsunZDysku2", "mnZmienNazwe2",
          // The handler's other document commands, and the tab menu's.
          "acSortujRosnaco", "acSortujMalejaco", "acZaznaczLinie", "acZaznaczWyraz", "acZaznaczZdanie",
          "acZaznaczZnacznik", "acZaznaczBlokZnacznika", "acZaznaczPomiedzyNawiasami", "mnKopiujSciezke",
          "mnKopiujNazwe", "mnKopiujKatalog", "acFormatowanieKolorLiter", "acFormatowanieKolorTla",
          "acUzupelnianieKodu", "acSzablonyKodu", "acFormatowanieKodu", "acPodpowiedziDoFunkcji",
          "acAnalizaSkladni", "acPisownia", "mnZmienNazwePliku", "mnKopiujSciezkeDoPliku", "mnKopiujNazwePliku",
          "mnKopiujKatalogDoPliku", "mnDuplikujPlik", "mnUsunZDysku", "mnPrzeniesNaDrugiPanel",
          // Saving, the document's lexer, coding, line breaks and preview.
          "acZapiszPlik", "mnKolorowanieSkladni", "mnKodowaniePliku", "mnFormatPliku", "mnZbiorZnakow",
          "mnStronaKodowa", "acPrzelaczDokPod"},
         WithDocument},
        {{"acKompiluj", "acUruchom"}, CanCompile},
        {{"acZamknijProjekt", "acZapiszProjekt", "acWlasciwosciProjektu"}, WithProject},
        {{"acNowyProjekt"}, WithoutProject},
        {{"acKopiujJakoRTF", "acWytnijIDopisz", "acKopiujIDopisz"}, WithSelection},
        {{"toolZapisz"}, WithChanges},
        {{"acZapiszWszystkie", "acZamknij", "acZamknijWszystkie", "acZamknijWszystkiePozaBiezacym", "acNastepneOkno",
          "acPoprzednieOkno"},
         WithPages},
        {{"mnPokazPanel"}, WithSidePanel, true},
    };
    return table;
}

namespace {

// No name the window's states look for lives inside a document window, and a hundred open
// documents hold tens of thousands of objects that every idle pass would visit again.
bool DocumentWindow(QObject* Object) { return dynamic_cast<IDocumentView*>(Object) != nullptr; }

}  // namespace

QObject* FindNamed(QObject* Root, const QString& Name)
{
    for (QObject* child : Root->children()) {
        // A list in the middle of deleting its children holds empty places.
        if (!child || DocumentWindow(child))
            continue;
        if (child->objectName() == Name)
            return child;
        if (QObject* found = FindNamed(child, Name))
            return found;
    }
    return nullptr;
}

namespace {

// One walk over the window for all rows: the update runs on every idle pass and also while
// widgets are being deleted (a focus change), when the children lists hold empty places.
void Walk(QObject* object, const QHash<QString, const ActionStateRow*>& rows, const ActionStateInputs& inputs)
{
    for (QObject* child : object->children()) {
        if (!child || DocumentWindow(child))
            continue;
        const auto row = rows.constFind(child->objectName());
        // An action's own QAction carries no name of the table; the action decides.
        if (row != rows.cend() && !(qobject_cast<QAction*>(child) && qobject_cast<TAction*>(object)))
            Apply(child, (*row)->rule(inputs), (*row)->tick);
        Walk(child, rows, inputs);
    }
}

}  // namespace

void ApplyActionStates(QObject* Window, const ActionStateInputs& Inputs)
{
    static const QHash<QString, const ActionStateRow*> rows = [] {
        QHash<QString, const ActionStateRow*> byName;
        for (const ActionStateRow& row : ActionStateTable())
            for (const char* name : row.names)
                byName.insert(QString::fromLatin1(name), &row);
        return byName;
    }();
    Walk(Window, rows, Inputs);
}
