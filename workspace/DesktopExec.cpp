/*
 * Turns a path into Exec text in two layers: quoting as an argument, then escaping as a string.
 * Within each layer backslashes are doubled first, or those added for other characters would be
 * doubled too.
 */
#include "workspace/DesktopExec.h"

QString DesktopExecProgram(const QString& Path)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString exec = Path;
    bool quote = false;
    for (QChar c : Path)
        quote = quote || reserved.contains(c);
    if (quote) {
        // Inside quotes only these four keep a meaning of their own.
        exec.replace(u'\\', QStringLiteral("\\\\"));
        exec.replace(u'"', QStringLiteral("\\\""));
        exec.replace(u'$', QStringLiteral("\\$"));
        exec.replace(u'`', QStringLiteral("\\`"));
        exec = u'"' + exec + u'"';
    }
    // /opt/a$b is "/opt/a\$b" after quoting and "/opt/a\\$b" after this.
    exec.replace(u'\\', QStringLiteral("\\\\"));
    exec.replace(u'\n', QStringLiteral("\\n"));
    exec.replace(u'\t', QStringLiteral("\\t"));
    exec.replace(u'\r', QStringLiteral("\\r"));
    exec.replace(u'%', QStringLiteral("%%"));
    return exec;
}
