#pragma once
// Where scripts come from: a script file read as text, the units a script uses (their
// ".pas" files in the program folder or its data/ folder), and the form files of
// script-defined forms. Files only, no window: the background check calls these on its
// worker thread.
//
// A ".oms" file stands for a unit whose source is not shipped: a script compiles against
// it as an empty unit, and its text is never read.

#include <QString>
#include <QStringList>

// The text of a script file, its lines each followed by CR LF; empty when neither F nor
// Path + F exists. F is kept as written: on a case-sensitive file system "Plugin.pas" and
// "plugin.pas" are two files. Read as UTF-8; a file that is not valid UTF-8 is read in its
// byte-order mark's coding, else in the ANSI code page. When neither name exists the ".oms"
// name is tried only to find that nothing is to be read, so the result stays empty.
QString LoadScript(const QString& F, const QString& Path);

// The folders unit sources and form files are looked for in, in order: the program folder
// and its data/ folder.
QStringList ScriptSourceFolders(const QString& ProgramFolder);

// The source of a unit: UnitName + ".pas" in the folders, else UnitName + ".oms" (an empty
// source). `done` false when neither is there, or the name could reach outside the folders.
void FindUnitSource(const QStringList& Folders, const QString& UnitName, QString& Source, bool& Done);

// The first folder's UnitName + ".dfm"; empty and `done` false when none holds one.
void FindDfmFileName(const QStringList& Folders, const QString& UnitName, QString& FileName, bool& Done);
