/*
 * Keeps a table of names with their argument counts and answer functions, and runs the matching
 * function when a script asks for a name. The public calls fold the name first and then scan the
 * entries in order, so Find must be given a folded name.
 */
#include "scripting/host/ScriptHostNames.h"

#include <QStringList>

namespace {

// Case-folded in ASCII, as the interpreter folds identifiers: no locale changes the entry
// a script reaches.
QString Fold(const QString& name)
{
    QString folded = name;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return folded;
}

}  // namespace

const TScriptHostNames::Entry* TScriptHostNames::Find(const QString& folded) const
{
    for (const Entry& e : FEntries)
        if (e.Folded == folded)
            return &e;
    return nullptr;
}

void TScriptHostNames::Add(const QString& name, TScriptArgCount count, Answer answer)
{
    const QString folded = Fold(name);
    for (Entry& e : FEntries)
        if (e.Folded == folded) {
            // The spelling becomes the latest one while the position stays, so Names keeps the
            // order of first adding.
            e = {name, folded, count, std::move(answer)};
            return;
        }
    FEntries.push_back({name, folded, count, std::move(answer)});
}

bool TScriptHostNames::Contains(const QString& name) const { return Find(Fold(name)) != nullptr; }

QStringList TScriptHostNames::Names() const
{
    QStringList names;
    for (const Entry& e : FEntries)
        names << e.Name;
    return names;
}

bool TScriptHostNames::GetValue(const QString& name, PascalArgs& args, PascalValue& value) const
{
    const Entry* e = Find(Fold(name));
    if (!e || !e->Count.Fits(args.Count()))
        return false;
    e->Fn(args, value);
    return true;
}
