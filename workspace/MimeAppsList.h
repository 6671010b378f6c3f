#pragma once
// One mimeapps.list, kept as its own lines with their own line breaks. Other programs and
// the user write this file too: an edit touches only the lines it changes, so comments,
// other entries, unknown lines, CR LF breaks and a missing final break all come back byte
// for byte, and taking an id out again restores what was there before it was put in.

#include <QByteArray>
#include <QList>

class MimeAppsList {
public:
    explicit MimeAppsList(const QByteArray& Bytes = {});
    QByteArray Bytes() const;

    // The ids listed for Type in Group, as desktop tools read them: the groups of one name
    // are one group and the last line of a key wins.
    QList<QByteArray> Ids(const QByteArray& Group, const QByteArray& Type) const;
    // Puts Id first on every line of Type in Group (keeping the others after it), adding
    // the line, and the group at the end of the file, when there is none. True when a byte
    // changed.
    bool Prepend(const QByteArray& Group, const QByteArray& Type, const QByteArray& Id);
    // Takes Id off every line of Type in Group. A line left without ids goes, and so does a
    // group left without lines by that. True when a byte changed.
    bool Remove(const QByteArray& Group, const QByteArray& Type, const QByteArray& Id);

private:
    struct Line {
        QByteArray text;
        QByteArray end;  // "\n" or "\r\n"; on the last line also a lone "\r" or nothing
    };
    // Index of the group header a line belongs to, -1 before the first header.
    QList<qsizetype> Owners() const;
    bool IsHeader(qsizetype i, const QByteArray& Group) const;
    bool IsKey(qsizetype i, const QByteArray& Type) const;
    void InsertAfter(qsizetype i, const QByteArray& Text);
    void RemoveLine(qsizetype i);

    QList<Line> FLines;
    QByteArray FBreak;  // the break lines added here get: the file's own
};
