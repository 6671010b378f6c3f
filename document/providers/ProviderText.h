#pragma once
// The text rules every completion provider reads a document by: character n is the n-th
// character counted from 1, and any place before the first or after the last reads as
// code 0; a blank is any code up to the space.

#include "engine/ecMemoStrings.h"

#include <QString>
#include <QStringView>

class ProviderText {
public:
    explicit ProviderText(const TSyntMemoStrings& Lines) : FText(Lines.Text()) {}
    explicit ProviderText(QStringView Text) : FText(Text) {}

    int Length() const { return int(FText.size()); }
    QChar At(int Index) const
    {
        return Index >= 1 && Index <= Length() ? FText[Index - 1] : QChar(0);
    }
    // Characters a..b inclusive, cut to the text.
    QString Span(int a, int b) const
    {
        a = std::max(a, 1);
        b = std::min(b, Length());
        return a <= b ? FText.mid(a - 1, b - a + 1).toString() : QString();
    }

private:
    QStringView FText;
};

inline bool IsBlank(QChar c) { return c.unicode() <= 32; }
inline bool IsQuote(QChar c) { return c == u'"' || c == u'\''; }
inline bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
inline bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A line of the completion popup: the kind word in the first column, the name after it;
// Icon picks the picture before the kind word.
inline QString DisplayLine(QStringView Kind, const QString& Name, int Icon = 0)
{
    QString line = QStringLiteral("\\s2\\\\i") + QString::number(Icon) + u'\\';
    line += Kind;
    line += QStringLiteral(" \\tl\\\\s1\\");
    line += Name;
    return line;
}
inline QString DisplayLine(QLatin1StringView Kind, const QString& Name, int Icon = 0)
{
    return DisplayLine(QStringView(QString(Kind)), Name, Icon);
}

// The kind words of the mark-up and style sheet entries, in the user's language.
inline constexpr QStringView kKindAttribute = u"atrybut";        // of an HTML or XML tag
inline constexpr QStringView kKindProperty = u"właściwość";      // of a style sheet rule
inline constexpr QStringView kKindValue = u"wartość";
inline constexpr QStringView kKindTag = u"znacznik";
