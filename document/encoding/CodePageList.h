#pragma once
// The code pages a user can choose for a document: every code page the converters handle,
// grouped by the family of the Windows code page of their script, each with the Polish
// description shown in the "Strona kodowa" menu. Documents and the DefaultCodePage setting
// find a code page by that description, so a description, once shipped, stays.

#include <QString>
#include <optional>
#include <span>
#include <vector>

struct CodePageInfo {
    int CodePage;
    int FamilyCodePage;
    const char* Description;  // UTF-8
};

// In menu order: families one after another.
std::span<const CodePageInfo> SystemCodePages();

// One item of the menu after "Domyślnie": a code page (caption, tag = its number) or a
// separator (caption "-", tag -1).
struct CodePageMenuEntry {
    QString Caption;
    int Tag = -1;
    bool IsSeparator() const { return Tag == -1; }
    friend bool operator==(const CodePageMenuEntry&, const CodePageMenuEntry&) = default;
};

// The items of SystemCodePages in order, with a separator before each one whose family
// differs from the previous item's (the first item's previous family counts as 0).
std::vector<CodePageMenuEntry> CodePageMenuEntries(std::span<const CodePageInfo> Pages = SystemCodePages());

// The menu's first item: the document follows the program's code page (0).
QString DefaultCodePageCaption();

// The code page of the menu item captioned Caption (any letter case, "&" left out of the
// item's caption): 0 for DefaultCodePageCaption(), none for a caption the menu lacks.
std::optional<int> CodePageOfCaption(const QString& Caption);
