#pragma once
// A command string of a menu entry, toolbar button or key read into its parts, and the text
// work its commands need (splitting, the markers of an inserted text, the script file it
// names, a snippet made into a unit). Nothing here runs anything: the main window carries
// the commands out, so this part can be fed any text.

#include <QString>
#include <QStringList>

// "[definition file][script file]command": both brackets are optional.
struct CommandString {
    QString definitionFile;
    QString scriptFile;
    QString command;  // the command proper; empty: nothing to do
};

// Trims Text and takes up to two leading brackets. A bracket counts only at the very start
// of what is left; it ends at the first "]", and without one only the "[" goes.
CommandString ParseCommandString(const QString& Text);

// The pieces between the ":" of a command (empty pieces between two colons kept, an empty
// last piece dropped).
QStringList SplitCommand(const QString& Command);

// What the command proper asks for.
enum class CommandKind {
    Nothing,     // empty
    Open,        // "@" target or "open:" target
    Function,    // "%" name[:argument]...
    Component,   // "!" name of a menu item or action of the main window
    Insert,      // "insert:" text
    ShowColors,  // "showcolors"
    ShowForm,    // "showform:" form name
    AnaliseXml,  // "analisexml"[:flag]; script code instead when no document is open
    Script,      // anything else: script code of the plug-in
};

struct CommandAction {
    CommandKind kind = CommandKind::Nothing;
    // Open: the target; Function: name and arguments; Component: the name; Insert: the
    // text as written (trimmed); ShowForm: the form's name; AnaliseXml: the flag in lower
    // case ("true" when none); Script: the whole command proper.
    QString argument;
};

CommandAction ClassifyCommand(const QString& Command);

// An inserted text with its markers replaced, in their order: "˙" → ":", "#l#" → NewLine,
// "#sxhtml#" → " /", "#m#" → "<", "#p#" → ">", "'" → '"', "#c#" → '"', "#cc#" → "'" (these
// without regard to case), then "#X#" → " /", "#XS#" → CR LF "<![CDATA[" and "#XK#" →
// "]]>" CR LF (with regard to case). An apostrophe written directly therefore becomes a
// double quote; "#cc#" is the only way to insert one.
QString ReplaceInsertMarkers(QString Text, const QString& NewLine);

// The prefix that makes an inserted text the content of a file under the program folder.
bool IsIncludeText(const QString& Text);
// The file "@include@" + Name stands for, inside ProgramFolder; empty when the name is
// absolute, climbs out with "..", leads out through a link, or is not a regular file.
QString ResolveIncludeFile(const QString& ProgramFolder, const QString& Name);
// An include file's text: UTF-8 when the bytes are valid UTF-8 (a byte-order mark decides
// first), else the ANSI code page; each line followed by CR LF.
QString DecodeIncludeText(const QByteArray& Bytes);

// The script files tried for a plug-in command, in order: beside the definition file under
// its own name and under the definition's name with ".pas", then the same two in the
// program folder. A script name that is short or a drive path is tried only as it is. An
// empty script name stands for "plugin.pas".
QStringList ScriptCandidates(const QString& DefinitionFile, const QString& ScriptFile, const QString& ProgramFolder);

// Code as a unit whose function main runs it, unless it is a unit already.
QString WrapSnippet(const QString& Code);
