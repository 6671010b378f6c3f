// The main window's auto-replace: one add-on for every document (activating a document
// hands it that document's editor), its list kept in the user's data/Data.ari.

#include "app/Glowny.h"

#include "editing/search/ecAutoReplace.h"
#include "platform/AppFolders.h"
#include "platform/Exception.h"

#include <QFileInfo>

namespace {

QString AutoReplaceFile() { return Folders().dataFolder + QStringLiteral("data/Data.ari"); }

}  // namespace

void TfGlowny::CreateAutoReplace()
{
    auto* autoReplace = new TSyntAutoReplace(this);
    autoReplace->setObjectName(QStringLiteral("SyntAutoReplace"));
    // Set while the list is still empty: changing the separator rewrites the lines.
    autoReplace->SetSeparator(u'\t');
    // A word ends at a blank, a line break, an opening parenthesis or a semicolon.
    autoReplace->SetActivateExpression(QStringLiteral("[\\s\\(\\;]"));
    autoReplace->SetCaseConsistancy(false);
    autoReplace->OnCheckChar = [](TSyntAutoReplace* Sender, char16_t C, bool& IsWord) {
        SyntAutoReplaceCheckChar(Sender, C, IsWord);
    };
    // What a user without a list file sees working.
    autoReplace->SetItems({QStringLiteral("ad\tadd"), QStringLiteral("thsi\tthis"), QStringLiteral("gte\tget")});
    SyntAutoReplace = autoReplace;
}

void TfGlowny::SyntAutoReplaceCheckChar(QObject* Sender, char16_t C, bool& IsWord)
{
    Q_UNUSED(Sender)
    // Calls and assignments are words of the list too: "(" ")" and "=" belong to them.
    if (!IsWord)
        IsWord = C == u'(' || C == u')' || C == u'=';
}

void TfGlowny::LoadAutoReplace()
{
    auto* autoReplace = qobject_cast<TSyntAutoReplace*>(SyntAutoReplace.data());
    const QString fileName = AutoReplaceFile();
    if (!autoReplace || !QFileInfo::exists(fileName))
        return;
    FAutoReplaceUnread = !Step([&] {
        autoReplace->LoadFromFile(fileName);
        if (autoReplace->LoadedLossy())
            throw Exception(QStringLiteral("Plik %1 zawiera bajty, które nie są znakami jego kodowania. Lista "
                                           "Auto-Replace nie zostanie w nim zapisana, aby niczego nie utracić.")
                                .arg(fileName));
    });
}

void TfGlowny::SaveAutoReplace()
{
    auto* autoReplace = qobject_cast<TSyntAutoReplace*>(SyntAutoReplace.data());
    // A file that could not be read stays as the user has it.
    if (!autoReplace || FAutoReplaceUnread)
        return;
    Step([&] { autoReplace->SaveToFile(AutoReplaceFile()); });
}
