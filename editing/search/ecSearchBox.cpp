// The search windows' text boxes: multi-line syntax combo boxes with the search texts of
// the session as their list.

#include "editing/search/ecSearchBox.h"

#include "editing/commands/KeyMapping.h"
#include "editing/popups/ecEdits_combo.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_clients.h"
#include "engine/ecSyntAnal_lexer.h"

namespace {

// Listed among the box editor's clients to hear of its text changes; goes with the box.
class TBoxTextWatcher : public QObject, public IecTextClient {
public:
    TBoxTextWatcher(QObject* Parent, std::function<void()> Changed) : QObject(Parent), FChanged(std::move(Changed)) {}
    void TextChanged(TSyntMemoStrings*, int, int, int) override { FChanged(); }

private:
    std::function<void()> FChanged;
};

}  // namespace

TSyntaxComboBox* NewSearchBox(QWidget* Parent, const char* Name)
{
    auto* box = new TSyntaxComboBox(Parent);
    box->setObjectName(QLatin1String(Name));
    // Ctrl+Enter puts line breaks into a search text; the box still shows one line, as a
    // text box does: no gutter, no line numbers, no scroll bars.
    box->SetMultiLine(true);
    box->SetScrollBars(ecControlTypes::ssNone);
    box->Gutter()->SetVisible(false);
    box->LineNumbers()->SetVisible(false);
    box->setMinimumWidth(300);
    return box;
}

QWidget* SearchBoxWidget(TSyntaxComboBox* Box) { return Box; }

QString SearchBoxText(const TSyntaxComboBox* Box) { return Box->Text(); }

void SetSearchBoxText(TSyntaxComboBox* Box, const QString& Text) { Box->SetText(Text); }

void SetSearchBoxItems(TSyntaxComboBox* Box, const QStringList& Items) { Box->SetItems(Items); }

QStringList SearchBoxItems(const TSyntaxComboBox* Box) { return Box->Items(); }

void SetSearchBoxLexer(TSyntaxComboBox* Box, TSyntAnalyzer* Lexer) { Box->SetSyntaxAnalyzer(Lexer); }

TSyntAnalyzer* SearchBoxLexer(const TSyntaxComboBox* Box) { return Box->SyntaxAnalyzer(); }

void SetSearchBoxKeyMapping(TSyntaxComboBox* Box, TSyntKeyMapping* Mapping) { Box->SetKeyMapping(Mapping); }

TSyntKeyMapping* SearchBoxKeyMapping(const TSyntaxComboBox* Box) { return Box->KeyMapping(); }

void SetSearchBoxTextFormat(TSyntaxComboBox* Box, int Format)
{
    Box->Core()->Lines()->TextFormat = TTextFormat(Format);
}

int SearchBoxTextFormat(const TSyntaxComboBox* Box) { return Box->Core()->Lines()->TextFormat; }

void SearchBoxNewLine(TSyntaxComboBox* Box)
{
    // The editor's "New Line" command.
    Box->Core()->ExecCommand(339);
}

void WatchSearchBoxText(TSyntaxComboBox* Box, std::function<void()> Changed)
{
    Box->Core()->AddClient(new TBoxTextWatcher(Box, std::move(Changed)));
}

QWidget* SearchBoxKeyTarget(TSyntaxComboBox* Box) { return Box; }
