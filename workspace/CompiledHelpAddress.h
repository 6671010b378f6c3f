#pragma once
// Addresses of pages inside compiled help files (".chm"): "mk:@MSITStore:" + the file + "::"
// + the page within it. The preview window and the help panel show them through the scheme
// handler of CompiledHelpScheme.h; the openers build them here.

#include <QString>
#include <QUrl>

#include <optional>

// Whether File is a compiled help file, by its extension in any case.
bool IsCompiledHelpFile(const QString& File);

// The address of Page inside File; an empty page stands for the file's start page.
QString CompiledHelpAddress(const QString& File, const QString& Page);

// What an opener shows for a local file and a page in it: the compiled-help address of a
// ".chm", else the file itself (a plain page has no pages inside). Invalid when File is blank.
QUrl HelpPageAddress(const QString& File, const QString& Page);

struct CompiledHelpPage {
    QString file;  // the compiled help file, an absolute path
    QString page;  // the name inside it, beginning with "/"; "/" alone for the start page
    // Whether the address itself named the page with its leading "/": only then do the
    // page's relative links resolve inside the file.
    bool rooted = false;
};

// The address of Page (with its leading "/") inside File, for the view to show.
QUrl CompiledHelpUrl(const QString& File, const QString& Page);

// The file and page an address names, or nothing when it is no compiled-help address or its
// page could reach outside the file: a ".." step, a NUL, a drive or scheme (":") or a network
// name ("//"). Percent-escapes are decoded before the checks.
std::optional<CompiledHelpPage> ParseCompiledHelpAddress(const QUrl& Address);
