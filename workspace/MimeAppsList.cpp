/*
 * Splits the bytes into lines that each carry their own ending, edits single lines, and joins them
 * again in Bytes(). Ids, Prepend and Remove find their lines the same way: Owners gives each line
 * the index of its group header, IsHeader checks that header's name and IsKey checks the key
 * before the "=". Added and dropped lines go through InsertAfter and RemoveLine, which pass the
 * file's final ending along. Indexes from Owners hold only until a line is inserted or removed.
 */
#include "workspace/MimeAppsList.h"

namespace {

// An empty result means "no header". "[]" therefore counts as no header either, and the entries
// below it stay with the group above.
QByteArray HeaderName(const QByteArray& Text)
{
    const QByteArray t = Text.trimmed();
    return t.size() >= 2 && t.startsWith('[') && t.endsWith(']') ? t.mid(1, t.size() - 2) : QByteArray();
}

// Blank lines count as comments too.
bool IsComment(const QByteArray& Text)
{
    const QByteArray t = Text.trimmed();
    return t.isEmpty() || t.startsWith('#');
}

}  // namespace

MimeAppsList::MimeAppsList(const QByteArray& Bytes)
{
    qsizetype from = 0;
    while (from < Bytes.size()) {
        const qsizetype nl = Bytes.indexOf('\n', from);
        if (nl < 0) {
            // A carriage return ending the file is kept as that line's ending, so a line put
            // after it and taken out again leaves it where it was.
            QByteArray text = Bytes.mid(from);
            const bool cr = text.endsWith('\r');
            if (cr)
                text.chop(1);
            FLines.append({text, cr ? QByteArray("\r") : QByteArray()});
            break;
        }
        QByteArray text = Bytes.mid(from, nl - from);
        QByteArray end("\n");
        if (text.endsWith('\r')) {
            text.chop(1);
            end = "\r\n";
        }
        FLines.append({text, end});
        from = nl + 1;
    }
    // The first line alone decides: a file of mixed breaks gets the first one's kind, and an empty
    // file gets "\n".
    FBreak = !FLines.isEmpty() && FLines.first().end == "\r\n" ? QByteArray("\r\n") : QByteArray("\n");
}

QByteArray MimeAppsList::Bytes() const
{
    QByteArray out;
    for (const Line& line : FLines)
        out += line.text + line.end;
    return out;
}

// A header owns itself, so owners[i] == i tells a header from its entries. The lines "x", "[A]",
// "k=v", "[B]" give -1, 1, 1, 3.
QList<qsizetype> MimeAppsList::Owners() const
{
    QList<qsizetype> owners;
    owners.reserve(FLines.size());
    qsizetype header = -1;
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        if (!HeaderName(FLines[i].text).isEmpty())
            header = i;
        owners.append(header);
    }
    return owners;
}

bool MimeAppsList::IsHeader(qsizetype i, const QByteArray& Group) const
{
    return i >= 0 && HeaderName(FLines[i].text) == Group;
}

// With eq > 0 a line that starts with "=" has no key. "[a=b]" contains a "=" but is a header, so
// it is ruled out as well.
bool MimeAppsList::IsKey(qsizetype i, const QByteArray& Type) const
{
    const QByteArray& text = FLines[i].text;
    const qsizetype eq = text.indexOf('=');
    return eq > 0 && !IsComment(text) && HeaderName(text).isEmpty() && text.left(eq).trimmed() == Type;
}

QList<QByteArray> MimeAppsList::Ids(const QByteArray& Group, const QByteArray& Type) const
{
    const QList<qsizetype> owners = Owners();
    QList<QByteArray> ids;
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        if (!IsHeader(owners[i], Group) || owners[i] == i || !IsKey(i, Type))
            continue;
        // A later line replaces what an earlier one gave, even when it lists nothing: "k=a;"
        // followed by "k=" gives no ids.
        ids.clear();
        const QByteArray& text = FLines[i].text;
        for (const QByteArray& piece : text.mid(text.indexOf('=') + 1).split(';'))
            if (!piece.trimmed().isEmpty())
                ids.append(piece.trimmed());
    }
    return ids;
}

void MimeAppsList::InsertAfter(qsizetype i, const QByteArray& Text)
{
    // The new line takes over the break of the line before it, which gets the file's own
    // break if it had none: taking the line out again gives the old ending back.
    if (i < 0) {
        FLines.prepend({Text, FBreak});
        return;
    }
    // The old ending has to be copied before the line above gets a new one.
    Line added{Text, FLines[i].end};
    if (FLines[i].end.isEmpty())
        FLines[i].end = FBreak;
    else if (FLines[i].end == "\r")
        FLines[i].end = "\r\n";
    FLines.insert(i + 1, added);
}

// The counterpart of InsertAfter: when the last line goes, the line before it takes over its
// ending, so a file without a final break still has none.
void MimeAppsList::RemoveLine(qsizetype i)
{
    if (i == FLines.size() - 1 && i > 0)
        FLines[i - 1].end = FLines[i].end;
    FLines.removeAt(i);
}

bool MimeAppsList::Prepend(const QByteArray& Group, const QByteArray& Type, const QByteArray& Id)
{
    const QList<qsizetype> owners = Owners();
    const QByteArray before = Bytes();
    bool found = false;
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        if (!IsHeader(owners[i], Group) || owners[i] == i || !IsKey(i, Type))
            continue;
        found = true;
        QByteArray& text = FLines[i].text;
        const qsizetype eq = text.indexOf('=');
        QList<QByteArray> pieces = text.mid(eq + 1).split(';');
        pieces.removeIf([&](const QByteArray& p) { return p.trimmed() == Id; });
        // Taking Id out first keeps it from being listed twice. For Id "b", "k=a;b;" splits into
        // "a", "b" and "", and becomes "k=b;a;"; the empty last piece keeps the closing semicolon.
        text = text.left(eq + 1) + Id + ';' + pieces.join(';');
    }
    if (!found) {
        const QByteArray line = Type + '=' + Id + ';';
        qsizetype header = -1;
        for (qsizetype i = 0; i < FLines.size() && header < 0; ++i)
            if (IsHeader(i, Group))
                header = i;
        if (header < 0) {
            // The first insertion makes the list longer, so the second size() - 1 is the new
            // header and the entry lands below it. In an empty file the index is -1 and the header
            // is prepended.
            InsertAfter(FLines.size() - 1, '[' + Group + ']');
            InsertAfter(FLines.size() - 1, line);
        } else {
            // After the group's last entry, so comments and blank lines leading into the
            // next group stay where they are.
            qsizetype last = header;
            for (qsizetype i = header + 1; i < FLines.size() && owners[i] == header; ++i)
                if (!IsComment(FLines[i].text))
                    last = i;
            InsertAfter(last, line);
        }
    }
    // An Id that already stands first usually rebuilds the same text and gives false, but "k=b"
    // becomes "k=b;" and counts as a change.
    return Bytes() != before;
}

bool MimeAppsList::Remove(const QByteArray& Group, const QByteArray& Type, const QByteArray& Id)
{
    bool changed = false;
    QList<qsizetype> owners = Owners();
    // Going from the end up, a removal moves only lines that were already visited.
    for (qsizetype i = FLines.size() - 1; i >= 0; --i) {
        if (!IsHeader(owners[i], Group) || owners[i] == i || !IsKey(i, Type))
            continue;
        QByteArray& text = FLines[i].text;
        const qsizetype eq = text.indexOf('=');
        QList<QByteArray> pieces = text.mid(eq + 1).split(';');
        // A line that does not hold Id is left alone, even one that lists no ids at all.
        if (pieces.removeIf([&](const QByteArray& p) { return p.trimmed() == Id; }) == 0)
            continue;
        changed = true;
        bool empty = true;
        for (const QByteArray& p : pieces)
            empty = empty && p.trimmed().isEmpty();
        if (!empty) {
            text = text.left(eq + 1) + pieces.join(';');
            continue;
        }
        const qsizetype header = owners[i];
        RemoveLine(i);
        // The header's index is still right, as the removed line stood below it. The group goes
        // only if the end of the file or another header follows directly; a comment or blank line
        // keeps it.
        const bool groupEmpty = header + 1 >= FLines.size() || !HeaderName(FLines[header + 1].text).isEmpty();
        if (groupEmpty)
            RemoveLine(header);
        owners = Owners();
        // Lines after i were looked at already; two lines may have gone.
        i = qMin(i, FLines.size());
    }
    return changed;
}
