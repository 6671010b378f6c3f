/*
 * Picks the word to look up from a short selection or, failing that, from the text around the
 * caret.
 */
#include "app/DocumentDocumentation.h"

namespace {

bool IsWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

}  // namespace

QString DocumentationWord(const QString& Selected, const QString& Text, int Caret)
{
    // A longer selection is a passage, not a name to look up.
    if (!Selected.isEmpty() && Selected.size() < 50)
        return Selected;
    // With "a foo(" and Caret 5 the character tested is the last "o"; start walks back to 2, end
    // stays at 5, giving "foo".
    if (Caret <= 0 || Caret > Text.size() || !IsWordChar(Text.at(Caret - 1)))
        return {};
    qsizetype start = Caret - 1;
    while (start > 0 && IsWordChar(Text.at(start - 1)))
        --start;
    qsizetype end = Caret;
    while (end < Text.size() && IsWordChar(Text.at(end)))
        ++end;
    return Text.mid(start, end - start);
}
