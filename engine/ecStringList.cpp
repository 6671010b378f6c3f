/*
 * Keeps an observable list of strings that can also be read and written as line text, as comma
 * text and as Name=Value entries. The single-item edits check their index where they take one,
 * change the list and then emit Changed, so a listener sees the new content. Whole-list operations
 * first build the complete new list and pass it to SetStrings in one call. SetValue works through
 * Put, Delete and Add, and so takes over their notifications.
 */
#include "engine/ecStringList.h"

#include "platform/Exception.h"

#include <algorithm>

// `Limit` is the highest index allowed, itself included. Access to existing items passes Count() -
// 1, which is -1 for an empty list and so refuses every index.
void TStringList::CheckIndex(int Index, int Limit) const
{
    if (Index < 0 || Index > Limit)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

const QString& TStringList::Get(int Index) const
{
    CheckIndex(Index, Count() - 1);
    return FStrings.at(Index);
}

void TStringList::Put(int Index, const QString& S)
{
    CheckIndex(Index, Count() - 1);
    // An unchanged string raises no Changed. The comparison is case-sensitive, so a change of case
    // alone does count.
    if (FStrings.at(Index) == S)
        return;
    FStrings[Index] = S;
    Q_EMIT Changed();
}

int TStringList::Add(const QString& S)
{
    FStrings.append(S);
    Q_EMIT Changed();
    return Count() - 1;
}

void TStringList::Insert(int Index, const QString& S)
{
    // Count() itself is allowed here and inserts at the end.
    CheckIndex(Index, Count());
    FStrings.insert(Index, S);
    Q_EMIT Changed();
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index, Count() - 1);
    FStrings.removeAt(Index);
    Q_EMIT Changed();
}

void TStringList::Clear() { SetStrings({}); }

int TStringList::IndexOf(const QString& S) const
{
    for (int i = 0; i < Count(); ++i)
        if (FStrings.at(i).compare(S, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Every line gets a break, the last one too. SetText opens no extra line after a final break, so
// lines that hold no breaks themselves come back unchanged.
QString TStringList::Text() const
{
    QString text;
    for (const QString& line : FStrings)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TStringList::SetText(const QString& Value)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Value.size(); ++i) {
        if (Value[i] != u'\r' && Value[i] != u'\n')
            continue;
        lines << Value.mid(start, i - start);
        if (Value[i] == u'\r' && i + 1 < Value.size() && Value[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < Value.size())
        lines << Value.mid(start);
    SetStrings(lines);
}

QString TStringList::CommaText() const
{
    QStringList parts;
    for (const QString& line : FStrings) {
        // An empty line is written as two quotes, so a list of one empty line differs from an
        // empty list.
        const bool quote = line.isEmpty() || line.contains(u' ') || line.contains(u',') || line.contains(u'"');
        parts << (quote ? u'"' + QString(line).replace(u'"', QStringLiteral("\"\"")) + u'"' : line);
    }
    return parts.join(u',');
}

// Only commas separate items; blanks outside quotes belong to the item. `"x ""y""",z` gives `x
// "y"` and `z`.
void TStringList::SetCommaText(const QString& Value)
{
    QStringList lines;
    qsizetype i = 0;
    const qsizetype n = Value.size();
    while (i < n) {
        QString item;
        if (Value[i] == u'"') {
            ++i;
            while (i < n) {
                if (Value[i] == u'"') {
                    if (i + 1 < n && Value[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Value[i++];
            }
            // Characters between a closing quote and the next comma are dropped.
            while (i < n && Value[i] != u',')
                ++i;
        } else {
            while (i < n && Value[i] != u',')
                item += Value[i++];
        }
        lines << item;
        if (i < n && Value[i] == u',') {
            // A comma at the very end stands for one more, empty item, which the loop would not
            // reach.
            ++i;
            if (i == n)
                lines << QString();
        }
    }
    SetStrings(lines);
}

QString TStringList::Value(const QString& Name) const
{
    for (const QString& line : FStrings) {
        const qsizetype eq = line.indexOf(u'=');
        // The name is what precedes the first "=", compared without regard to case; later "="
        // characters belong to the value. The first matching line wins.
        if (eq >= 0 && QStringView(line).left(eq).compare(Name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

// An empty value removes the entry. Only the first match is touched, and the stored name takes the
// spelling passed in.
void TStringList::SetValue(const QString& Name, const QString& Value)
{
    for (int i = 0; i < Count(); ++i) {
        const QString& line = FStrings.at(i);
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(Name, Qt::CaseInsensitive) == 0) {
            if (Value.isEmpty())
                Delete(i);
            else
                Put(i, Name + u'=' + Value);
            return;
        }
    }
    if (!Value.isEmpty())
        Add(Name + u'=' + Value);
}

void TStringList::Sort()
{
    QStringList sorted = FStrings;
    // The stable sort keeps strings that differ only in case in their previous order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    SetStrings(sorted);
}
