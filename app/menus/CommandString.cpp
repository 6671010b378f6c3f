/*
 * Takes a menu or tool bar command string apart, decides what kind of action it asks for and
 * prepares the text or files that action needs. ParseCommandString splits off the two bracketed
 * file names, and ClassifyCommand turns the remaining command into a kind and an argument. The
 * other functions serve single kinds: markers and include files for inserted text, candidate paths
 * and a unit frame for scripts. Nothing is run here and no state is kept between calls.
 */
#include "app/menus/CommandString.h"

#include "platform/CodePages.h"
#include "storage/LumInlineUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sys/stat.h>

namespace {

// Takes a leading "[...]" off Rest and gives its content.
QString takeBracket(QString& Rest)
{
    // The bracket must be the very first character: in "[a] [b]c" the second one is not taken,
    // because of the space before it.
    if (!Rest.startsWith(u'['))
        return {};
    const qsizetype close = Rest.indexOf(u']');
    if (close < 0) {
        // An unclosed bracket loses only its "[", and the text after it stays as the command.
        Rest.remove(0, 1);
        return {};
    }
    const QString content = Rest.mid(1, close - 1);
    Rest.remove(0, close + 1);
    return content;
}

const QString kInclude = QStringLiteral("@include@");

}  // namespace

CommandString ParseCommandString(const QString& Text)
{
    CommandString result;
    QString rest = Text.trimmed();
    // The order of the two calls gives the brackets their meaning: "[a.xml][b.pas]x" yields
    // definition, script and command. A script alone needs an empty first pair, "[][b.pas]x".
    result.definitionFile = takeBracket(rest);
    result.scriptFile = takeBracket(rest);
    result.command = rest;
    return result;
}

QStringList SplitCommand(const QString& Command)
{
    QStringList pieces;
    SplitToStrings(pieces, Command, QStringLiteral(":"), true);
    return pieces;
}

CommandAction ClassifyCommand(const QString& Command)
{
    if (Command.isEmpty())
        return {};
    // A leading sign decides before any word is looked at, and the rest is passed on unsplit,
    // colons included.
    switch (Command.front().unicode()) {
    case u'@': return {CommandKind::Open, Command.mid(1)};
    case u'%': return {CommandKind::Function, Command.mid(1)};
    case u'!': return {CommandKind::Component, Command.mid(1)};
    default: break;
    }
    const QStringList pieces = SplitCommand(Command);
    const QString word = pieces.value(0).toLower();
    // Cuts at the first colon only, so "open:C:/a.txt" keeps its whole path. A bare "open" has no
    // argument and ends up as a script.
    if (word == QLatin1String("open") && pieces.size() >= 2)
        return {CommandKind::Open, Command.mid(Command.indexOf(u':') + 1)};
    // Only the piece up to the next colon is kept; a colon meant for the text is written as U+02D9
    // and put back by ReplaceInsertMarkers.
    if (word == QLatin1String("insert") && pieces.size() >= 2)
        return {CommandKind::Insert, pieces[1].trimmed()};
    if (word == QLatin1String("showcolors"))
        return {CommandKind::ShowColors, {}};
    if (word == QLatin1String("showform") && pieces.size() >= 2)
        return {CommandKind::ShowForm, pieces[1]};
    if (word == QLatin1String("analisexml"))
        return {CommandKind::AnaliseXml, pieces.size() >= 2 ? pieces[1].toLower() : QStringLiteral("true")};
    return {CommandKind::Script, Command};
}

QString ReplaceInsertMarkers(QString Text, const QString& NewLine)
{
    // Each replacement runs over the whole text as the earlier ones left it, so their order
    // matters.
    const auto anyCase = [&Text](const QString& marker, const QString& with) {
        Text.replace(marker, with, Qt::CaseInsensitive);
    };
    anyCase(QStringLiteral("\u02D9"), QStringLiteral(":"));
    anyCase(QStringLiteral("#l#"), NewLine);
    anyCase(QStringLiteral("#sxhtml#"), QStringLiteral(" /"));
    anyCase(QStringLiteral("#m#"), QStringLiteral("<"));
    anyCase(QStringLiteral("#p#"), QStringLiteral(">"));
    // Must come before "#cc#", or the apostrophes that marker makes would turn into quotation
    // marks too. "#m#b#p#it#cc#s" becomes "<b>it's".
    anyCase(QStringLiteral("'"), QStringLiteral("\""));
    anyCase(QStringLiteral("#c#"), QStringLiteral("\""));
    anyCase(QStringLiteral("#cc#"), QStringLiteral("'"));
    // These last three markers count only in capitals.
    Text.replace(QStringLiteral("#X#"), QStringLiteral(" /"));
    Text.replace(QStringLiteral("#XS#"), QStringLiteral("\r\n<![CDATA["));
    Text.replace(QStringLiteral("#XK#"), QStringLiteral("]]>\r\n"));
    return Text;
}

bool IsIncludeText(const QString& Text) { return Text.startsWith(kInclude, Qt::CaseInsensitive); }

QString ResolveIncludeFile(const QString& ProgramFolder, const QString& Name)
{
    // Command strings come from menu files and plug-ins: the name may only reach the
    // program's own files, never a user's file or a system one.
    QString name = Name;
    // Done before the checks, so that "..\" is split and refused like "../".
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/') || ProgramFolder.isEmpty())
        return {};
    for (const QString& part : name.split(u'/'))
        if (part == QLatin1String(".."))
            return {};
    // The canonical path follows symbolic links and is empty for a missing file, so a link leading
    // out of the folder is refused. The added "/" keeps "/opt/app2" from passing as part of
    // "/opt/app".
    const QString root = QFileInfo(ProgramFolder).canonicalFilePath();
    const QString real = QFileInfo(QDir(ProgramFolder).filePath(name)).canonicalFilePath();
    if (root.isEmpty() || real.isEmpty() || !real.startsWith(root + u'/'))
        return {};
    // A FIFO or a device would block or never end; only plain files are read.
    struct stat st {};
    if (::stat(QFile::encodeName(real).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return real;
}

QString DecodeIncludeText(const QByteArray& Bytes)
{
    QString text;
    // A byte order mark settles the encoding. Without one the bytes are tried as UTF-8 and, on an
    // error, read again in the ANSI code page; the error shows only after decoding.
    if (auto encoding = QStringConverter::encodingForData(Bytes)) {
        QStringDecoder decoder(*encoding);
        text = decoder(Bytes);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8(Bytes);
        if (utf8.hasError())
            text = AnsiToUnicodeCP(Bytes, CP_ACP);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Pairs go first, or each would become two line breaks. "a\r\nb\rc" ends as three lines, each
    // closed by "\r\n"; empty text stays empty.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.isEmpty())
        return text;
    if (!text.endsWith(u'\n'))
        text += u'\n';
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

QStringList ScriptCandidates(const QString& DefinitionFile, const QString& ScriptFile, const QString& ProgramFolder)
{
    const QString script = ScriptFile.isEmpty() ? QStringLiteral("plugin.pas") : ScriptFile;
    // A name with a drive letter, or one too short to test for it, is the only candidate.
    if (script.size() < 3 || script.at(1) == u':')
        return {script};
    // Without a definition file there is no folder of its own: a name is never looked
    // for in whatever the current folder happens to be.
    const QFileInfo definition(DefinitionFile);
    const QString folder = DefinitionFile.isEmpty() ? QString() : definition.absolutePath() + u'/';
    const QString bare = definition.completeBaseName();
    QString program = ProgramFolder;
    if (!program.isEmpty() && !program.endsWith(u'/'))
        program += u'/';
    // Best candidate first. "/p/menu.xml" with "a.pas" and "/opt/app" gives /p/a.pas, /p/menu.pas,
    // /opt/app/menu.pas and /opt/app/a.pas: in the program folder the definition's own name comes
    // first. With neither folder the list is empty.
    QStringList candidates;
    if (!folder.isEmpty()) {
        candidates << folder + script;
        if (!bare.isEmpty())
            candidates << folder + bare + QStringLiteral(".pas");
    }
    if (!program.isEmpty()) {
        if (!bare.isEmpty())
            candidates << program + bare + QStringLiteral(".pas");
        candidates << program + script;
    }
    return candidates;
}

QString WrapSnippet(const QString& Code)
{
    // Text that already holds "unit " counts as a complete unit and is returned unchanged; other
    // code becomes the body of main.
    if (Code.contains(QLatin1String("unit ")))
        return Code;
    return QStringLiteral("unit automodule;\r\nfunction main:string;\r\nbegin\r\n") + Code +
           QStringLiteral("\r\nend;\r\nend.");
}
