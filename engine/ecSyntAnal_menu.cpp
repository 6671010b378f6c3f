/*
 * Builds the lexers menu from the library's list and turns a click in it back into the current
 * lexer. RebuildMenu removes the library's earlier entries, adds new ones with the lexer's list
 * index as tag, and ends in UpdateCheckMarks; LexerClick reads that tag to pick the lexer and then
 * fires OnLexerChanged.
 */
#include "engine/ecSyntAnal_library.h"

// Entries the library makes carry its lexer click (lexer entries and the plain-text entry)
// or the tag -2 (group entries and separators); everything else in the menu is the
// program's own and stays where it is.

namespace {

constexpr qint64 GroupTag = -2;
constexpr qint64 PlainTextTag = -1;

void CheckTree(TMenuItem* item, const void* handler, qint64 current)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* entry = item->Items(i);
        if (entry->ClickHandlerId() == handler)
            entry->SetChecked(entry->Tag() == current);
        CheckTree(entry, handler, current);
    }
}

}  // namespace

void TSyntaxManager::SetLexersMenu(TMenuItem* Value)
{
    if (Value == FLexersMenu)
        return;
    FLexersMenu = Value;
    RebuildMenu();
}

void TSyntaxManager::SetMenuPlainText(const QString& Value)
{
    if (Value == FMenuPlainText)
        return;
    FMenuPlainText = Value;
    RebuildMenu();
}

void TSyntaxManager::RebuildMenu()
{
    TMenuItem* menu = FLexersMenu;
    if (!menu)
        return;
    const void* handler = this;
    // Runs backwards, since a deletion shifts the entries after it.
    for (int i = menu->Count() - 1; i >= 0; --i) {
        TMenuItem* entry = menu->Items(i);
        if (entry->ClickHandlerId() == handler || entry->Tag() == GroupTag)
            menu->Delete(i);
    }
    bool separatorDue = menu->Count() > 0;
    // The separator goes before the first entry added once it is due, wherever that is.
    const auto addEntry = [&](TMenuItem* parent, const QString& caption, qint64 tag) {
        if (separatorDue) {
            // Tagged like a group so that the next rebuild finds and removes the separator too.
            parent->AddNew(QStringLiteral("-"), GroupTag);
            separatorDue = false;
        }
        return parent->AddNew(caption, tag);
    };
    const auto click = [this](TMenuItem* sender) { LexerClick(sender); };
    if (!FMenuPlainText.isEmpty()) {
        addEntry(menu, FMenuPlainText, PlainTextTag)->SetOnClick(handler, click);
        separatorDue = true;
    }
    for (int i = 0; i < FList.size(); ++i) {
        const TSyntAnalyzer* lexer = FList[i];
        if (lexer->Internal())
            continue;
        TMenuItem* current = menu;
        QString name = lexer->LexerName();
        // "Web::Script::JS" goes through the groups Web and Script and ends as the caption JS. The
        // search starts at 1, so a name beginning with "::" does not open a group without a name.
        for (qsizetype sep = name.indexOf(QStringLiteral("::"), 1); sep > 0;
             sep = name.indexOf(QStringLiteral("::"), 1)) {
            const QString group = name.left(sep);
            name = name.mid(sep + 2);
            TMenuItem* found = nullptr;
            for (int j = 0; j < current->Count() && !found; ++j) {
                TMenuItem* entry = current->Items(j);
                if (entry->Tag() == GroupTag && entry->Caption().compare(group, Qt::CaseInsensitive) == 0)
                    found = entry;
            }
            current = found ? found : addEntry(current, group, GroupTag);
        }
        // The tag is the index in FList, skipped internal lexers included: with the second of
        // three internal, the tags are 0 and 2.
        addEntry(current, name, i)->SetOnClick(handler, click);
    }
    UpdateCheckMarks();
}

void TSyntaxManager::UpdateCheckMarks()
{
    // With no current lexer the value is -1, which equals PlainTextTag and so checks the
    // plain-text entry.
    if (FLexersMenu)
        CheckTree(FLexersMenu, this, FCurrentLexer ? FList.indexOf(FCurrentLexer.data()) : -1);
}

void TSyntaxManager::LexerClick(TMenuItem* Sender)
{
    const qint64 tag = Sender->Tag();
    if (tag == PlainTextTag) {
        SetCurrentLexer(nullptr);
    } else if (tag >= 0 && tag < FList.size()) {
        SetCurrentLexer(FList[int(tag)]);
    } else {
        return;
    }
    // Also fires when the chosen lexer was already current, as SetCurrentLexer then just returns
    // early.
    if (OnLexerChanged)
        OnLexerChanged(this);
}
