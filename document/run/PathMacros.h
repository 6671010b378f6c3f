#pragma once
// The "%%...%%" placeholders of the tool variants and of the program's other command
// texts, and what each stands for.
//
// Two expansions over one table. DostosujPath builds the text a user reads (a command line
// shown in the console, a field of the settings): values are inserted raw, later
// placeholders are replaced inside values inserted before them, and two apostrophes become
// a double quote at the end. That is fine for reading and wrong for running: a file named
// a''b.php or one holding "%%SEARCH%%" would change the command. What runs is built by
// ExpandArgs, which cuts the template into arguments first and fills each placeholder in
// once, so a value is always exactly one argument's text whatever it holds; ExpandUrl
// does the same for an address, percent-encoding what it inserts.

#include <QMap>
#include <QString>
#include <QStringList>

// What the placeholders stand for. FileName and Search of "@" keep their placeholders
// for a later expansion.
struct PathMacroValues {
    QString programFolder;  // with a trailing "/"
    QString dataFolder;     // with a trailing "/"
    QString compiler;       // the variant's compiler or interpreter
    QString document;       // the variant's documentation program or file
    QString fileName;       // full path; "@" keeps the file placeholders
    QString search;         // the search text; "@" keeps "%%SEARCH%%"
};

// The folder part of a path with its trailing "/", empty for a bare name.
QString MacroFolderPart(const QString& path);
// The name and extension of a path.
QString MacroNamePart(const QString& path);
// The extension with its dot, empty when the name has none.
QString MacroExtension(const QString& path);

// The text for reading: every placeholder of the table replaced in turn, "''" by "\"" last.
QString ExpandMacrosForDisplay(const QString& S, const PathMacroValues& V);

// Every placeholder replaced once by its raw value, left to right; nothing inserted is
// scanned again and apostrophes stay as they are.
QString ExpandMacrosOnce(const QString& S, const PathMacroValues& V);

// The arguments of a command template. The template is cut at blanks; a part between
// double quotes, or between two pairs of apostrophes, is one argument with its blanks.
// Each placeholder in an argument is then replaced once by its value; an inserted value
// is never scanned again. A name part that begins with "-" is inserted as "./-..." when it
// starts the argument, so a file name is never read as an option.
QStringList ExpandArgs(const QString& Template, const PathMacroValues& V);

// An address: placeholders replaced once, each value percent-encoded ("/" kept).
QString ExpandUrl(const QString& Template, const PathMacroValues& V);

// Whether a script runs in a POSIX shell: one without an interpreter line, or whose
// interpreter (also through env) is sh, bash, dash, ksh or zsh.
bool ScriptRunsInShell(const QString& Script);

// A shell script's text: each placeholder becomes a reference to an environment variable
// ("%%FILE%%" -> "${TALDRIX_FILE}") whose value goes into Environment, then "''" becomes
// "\"". A value reaches the script only through the expansion of its variable, so a file
// named a;$(touch x).c or x"$(id)".c is text, never code.
QString ExpandMacrosForShell(const QString& S, const PathMacroValues& V, QMap<QString, QString>& Environment);

// The first value the display expansion of S would put into a script of another language
// that holds a quote, a backslash, a backtick, "$" or a line break, which could end the
// string it stands in and become code; a null string when every value is plain.
QString UnsafeScriptValue(const QString& S, const PathMacroValues& V);
