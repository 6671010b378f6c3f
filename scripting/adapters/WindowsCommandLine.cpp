/*
 * Splits one line in a single left-to-right pass: characters gather in a current word, and a blank
 * outside quotes, or the end of the line, closes it.
 */
#include "scripting/adapters/WindowsCommandLine.h"

QStringList SplitWindowsCommandLine(const QString& line)
{
    QStringList args;
    QString current;
    // Kept apart from the text so that an empty pair of quotes still yields an empty argument,
    // while runs of blanks yield none.
    bool inWord = false;
    bool quoted = false;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = line[i];
        if (!quoted && (c == u' ' || c == u'\t')) {
            if (inWord) {
                args << current;
                current.clear();
                inWord = false;
            }
            ++i;
            continue;
        }
        inWord = true;
        if (c == u'\\') {
            qsizetype slashes = 0;
            while (i < n && line[i] == u'\\') {
                ++slashes;
                ++i;
            }
            if (i < n && line[i] == u'"') {
                // Two backslashes give one: three before a quote give one backslash and a literal
                // quote, two give one backslash and leave the quote to group.
                current += QString(slashes / 2, u'\\');
                if (slashes % 2) {
                    current += u'"';
                    ++i;
                }
                // An even run leaves the quote to group below.
            } else {
                current += QString(slashes, u'\\');
            }
            continue;
        }
        if (c == u'"') {
            // Inside quotes a doubled quote is one quote character.
            if (quoted && i + 1 < n && line[i + 1] == u'"') {
                current += u'"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (inWord)
        args << current;
    return args;
}
