/*
 * Restores Polish letters that were decoded with the wrong code page, by plain text replacement.
 * The table, built on first use, pairs the text a letter turned into with the letter itself.
 * RepairPolishLetters applies the pairs in table order.
 */
#include "app/ConsoleRepair.h"

#include "platform/CodePages.h"

#include <utility>
#include <vector>

namespace {

// A byte that Windows-1250 leaves undefined stands for the character of that code.
QString Cp1250Reading(const QByteArray& bytes)
{
    QString out;
    for (char b : bytes) {
        const QString c = AnsiToUnicodeCP(QByteArray(1, b), 1250);
        out += c.size() == 1 && c[0] != QChar::ReplacementCharacter ? c : QString(QChar(static_cast<uchar>(b)));
    }
    return out;
}

const std::vector<std::pair<QString, QString>>& Table()
{
    static const std::vector<std::pair<QString, QString>> table = [] {
        std::vector<std::pair<QString, QString>> t;
        for (QChar letter : QString::fromUtf8("ŚĄŹŻŃĆŁÓĘłóńąęśźżć"))
            t.emplace_back(Cp1250Reading(QString(letter).toUtf8()), QString(letter));
        // These are code page 852 bytes read as Windows-1250: ó is A2, which shows as ˘. They come
        // after the UTF-8 pairs because Ć in UTF-8 reads as Ä†; replacing † first would leave Äć.
        const QString cp852 = QString::fromUtf8("˘©«†ľ");
        const QString letters = QString::fromUtf8("óęźćż");
        for (qsizetype i = 0; i < cp852.size(); ++i)
            t.emplace_back(QString(cp852[i]), QString(letters[i]));
        return t;
    }();
    return table;
}

}  // namespace

QString RepairPolishLetters(const QString& Line)
{
    QString s = Line;
    for (const auto& [garbled, letter] : Table())
        s.replace(garbled, letter, Qt::CaseInsensitive);
    return s;
}
