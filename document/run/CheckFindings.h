#pragma once
// What the background check makes of the texts its checkers give back: a finding is a
// message and the 1-based line it belongs to, the line as decimal text. The outside
// programs' output is read line by line here, so a name or a number in it can never reach
// further than the finding it makes.

#include <QString>
#include <optional>

struct TCheckFinding {
    QString message;
    QString line;
    bool operator==(const TCheckFinding&) const = default;
};

// What an output line is read against: the checked copy's path (a message naming it is
// about the document), the document's own name, and the copy's line count.
struct TCheckOutputContext {
    QString tempFile;
    QString fileName;
    int maxLines = 0;
};

// One output line of the HTML checker ("line 12 column 3 - Warning: ...") or of the PHP
// lint ("PHP Parse error: ... in <file> on line 7"); nothing for any other line.
std::optional<TCheckFinding> ParseCheckOutputLine(const QString& Line, const TCheckOutputContext& Context);

// The finding of a non-empty XML analysis text (reason, CR LF, "Line: N", CR LF, source).
TCheckFinding XmlCheckFinding(const QString& AnaliseResult, int MaxLines);

// The finding of a Pascal compile error ("Error in unit 'u' on line 3 : ..."): line 1 when
// the message names no line.
TCheckFinding PascalCheckFinding(const QString& Message, int MaxLines);

// Whether a variant's compiler is a PHP interpreter that exists: "php", "php8.2",
// "php.exe" as the file name, a bare name found on PATH.
bool IsPhpInterpreter(const QString& Compiler);
