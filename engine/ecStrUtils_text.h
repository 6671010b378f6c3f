#pragma once
// Line starts, white space, small searches and the reversible escaping that keeps search
// histories in plain ANSI.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Line breaks written on save: tfDefault keeps the text's own breaks.
enum TTextFormat : quint8 { tfDefault = 0, tfCR_NL = 1, tfCR = 2, tfNL = 3 };

// The characters of a format's break: CR, LF, or CR LF for tfCR_NL and tfDefault.
QString LineBreakOf(TTextFormat Format);
// Text with every break in it (CR LF, lone CR, lone LF) written as `Break`; other
// characters, form feeds and separators included, stay as they are.
QString WithLineBreaks(const QString& Text, const QString& Break);

// The string list class the syntax tree view and the editor create, with the delimited
// text form that one-line records (user ranges, markers, word-list headers) are kept in.
class TzStringList : public QStringList {
public:
    using QStringList::QStringList;
    TzStringList() = default;
    TzStringList(const QStringList& other) : QStringList(other) {}

    QChar Delimiter = u',';
    QChar QuoteChar = u'"';
    // Off: a blank (a character up to U+0020) outside quotes also ends an item, and
    // blanks around items are dropped.
    bool StrictDelimiter = false;

    // The items joined by the delimiter; an item holding the delimiter, the quote
    // character or (not strict) a blank is quoted, its quote characters doubled. A list
    // of one empty item reads as two quote characters.
    QString DelimitedText() const;
    // Replaces the items: the text is cut at delimiters (and, not strict, at blanks);
    // an item that starts with the quote character runs to the next lone quote, holding
    // delimiters, blanks and doubled quotes (one quote each); an unclosed quote runs to
    // the end. A delimiter at the very end gives a last, empty item.
    void SetDelimitedText(QStringView Text);
};

// ---------------------------------------------------------------------------------------
// Line starts

// Fills `List` (when given) with the 0-based offset of every line start and returns the
// number of lines. Breaks: CR LF, lone CR, lone LF. "" has no lines; a text ending with a
// break has a last, empty line starting at its length.
int BuildLineStarts(QStringView S, QList<int>* List);
// The lines of S, cut at CR LF, lone CR and lone LF; a break at the very end opens no
// further, empty line ("" gives none).
QStringList SplitLines(QStringView S);

// ---------------------------------------------------------------------------------------
// White space

bool IsStringBlank(QStringView S);  // true for "" too
// Drops leading white space and turns every further run of it into one space.
void CollapseSpaces(QString& S);
// Moves the 1-based `Pos` over white space: -1 when it ran past the end, else the number
// of LF characters passed.
int SkipSpaces(QStringView S, int& Pos);
// Moves `Pos` over white space other than line breaks; true when it ran past the end.
bool SkipSpacesInLine(QStringView S, int& Pos);

// ---------------------------------------------------------------------------------------
// Searching (1-based positions, 0 = not found)

// First exact occurrence of `SubStr` at or after `From`; 0 for an empty `SubStr`.
int PosFrom(QStringView SubStr, QStringView S, int From);
// Compares `Len` characters of `Text` from `Index` with the first `Len` of `Str` as the
// user's locale collates them (ignoring case when asked); true when equal.
bool SameStrAt(QStringView Text, QStringView Str, bool IgnoreCase, int Index, int Len);
// Orders two strings as the user's locale collates them: negative, 0 or positive. Only
// identical strings are equal (those the collation cannot tell apart are ordered by their
// code units); with IgnoreCase the strings are compared case-folded, so strings differing
// only in case are equal in every locale (the C locale's collation tells "A" from "a").
int LocaleCompareStr(QStringView A, QStringView B, bool IgnoreCase);
// `SubStr` in `Text` from `StartPos` forwards, or backwards towards 1; every start up to
// the last possible one, Length(Text) - Length(SubStr) + 1, is tried. A `StartPos` past
// the text is taken as its last character, a negative one as 1. Characters compare
// exactly, or by UpCaseChar with `IgnoreCase`.
int FindSubStrDirectional(QStringView Text, QStringView SubStr, int StartPos, bool Back, bool IgnoreCase);

// ---------------------------------------------------------------------------------------
// Search-history escaping: a plain-ANSI form of any UTF-16 string and its exact inverse.

// Characters 0-31, "#" and "$" become "#XX", characters above 255 "$XXXX" (upper-case
// hex, surrogates one by one), the rest (32-255) their own byte.
QByteArray EscapeToAnsi(QStringView S);
// Bytes are read as the characters U+0000-U+00FF; "#XX" and "$XXXX" give their character.
// A "#" or "$" without its full set of hex digits stays as it is.
QString UnescapeFromAnsi(const QByteArray& S);
