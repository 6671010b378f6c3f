#pragma once
// The element at the caret that a document's context menu offers commands for (a file name,
// a variable's member, a word), the paths it names, its web search address, and the text a
// file gives when the user inserts it. Widget-free so the rules test on plain strings.

#include <QString>
#include <QUrl>
#include <functional>

// A selection of 1 to 49 characters, trimmed; otherwise the run of name characters ("$",
// "_", letters, digits, "!", ".", "/", ":", "\") around the caret, where one "->" before the
// caret belongs to it. Empty when the character before the caret is none of those.
QString ElementAtCaret(const QString& Text, int Caret, const QString& Selected);

struct ElementPaths {
    QString Create;  // empty: the element names no file here
    QString Open;    // empty: no such file (only local names relative to the document are tested)
};

// The element as a file name (it holds a "."): an absolute name as it is; a relative one
// joined with "/" to the folder of the document's file, or of its ftp:// shown name; written
// as the user wrote it. A text with a scheme ("x://") and a relative name in a document that
// has no folder yet name no file.
ElementPaths ElementFilePaths(const QString& Element, const QString& FileName, const QString& ShowName,
                              const std::function<bool(const QString&)>& IsFile);

// The web search for Element: Base (an https address) with the query "q", percent-encoded so
// that "&", "#" and blanks stay part of the text. Invalid when Base is no https address.
QUrl WebSearchUrl(const QString& Base, const QString& Element);
inline constexpr char16_t kDefaultWebSearchUrl[] = u"https://www.google.com/search";

// The text of a regular file to insert: its lines, each followed by LineBreak (the
// document's). A byte-order mark chooses the coding, else UTF-8 when the bytes are valid
// UTF-8, else the ANSI code page setting. Empty with Error set when the file cannot be read
// or is no regular file.
QString InsertedFileText(const QString& Path, const QString& LineBreak, QString& Error);

// A clipboard slot's text as inserted: without blanks and control characters at either end.
QString TrimmedSlotText(const QString& Text);
