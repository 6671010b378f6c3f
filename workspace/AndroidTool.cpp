/*
 * Turns settings, tool output and typed text into plain values, with no state shared between
 * calls. One function derives the tool's path, another reads its target list and a third builds
 * the arguments for a new project. The character and name checks stand apart: the argument builder
 * does not call them, so a caller has to judge the names first.
 */
#include "workspace/AndroidTool.h"

#include "platform/SettingsStore.h"

#include <QRegularExpression>

QString AndroidToolFile(SettingsStore* config)
{
    if (!config)
        return {};
    // Blanks around the setting are dropped first, so a value of blanks alone counts as empty.
    QString folder = config->GetValue(QStringLiteral("Android"), QStringLiteral("Tools"), QString()).trimmed();
    if (folder.isEmpty())
        return {};
    // "/" alone would otherwise give "//android".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder == QStringLiteral("/") ? QStringLiteral("/android") : folder + QStringLiteral("/android");
}

std::vector<AndroidTarget> ParseAndroidTargets(const QStringList& lines)
{
    std::vector<AndroidTarget> targets;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (!line.startsWith(QStringLiteral("id:")))
            continue;
        // "id: 1 or "android-19"": the number is the first word after the colon, with or
        // without a blank before it.
        const QString rest = line.mid(3).trimmed();
        // For "id: 5 or ..." the rest is "5 or ...", the blank is at 1 and "5" is converted. With
        // no blank the whole rest is the number.
        const qsizetype blank = rest.indexOf(u' ');
        bool ok = false;
        const int number = (blank < 0 ? rest : rest.left(blank)).toInt(&ok, 10);
        // An empty, non-numeric or overflowing word leaves ok false, so the line is skipped.
        if (!ok || number <= 0)
            continue;
        targets.push_back({number, i + 1 < lines.size() ? lines.at(i + 1).trimmed() : QString()});
    }
    return targets;
}

QStringList AndroidCreateArguments(const AndroidProjectRequest& request)
{
    return {QStringLiteral("create"),     QStringLiteral("project"),
            QStringLiteral("--target"),   QString::number(request.target),
            QStringLiteral("--name"),     request.name,
            QStringLiteral("--path"),     request.path,
            QStringLiteral("--activity"), request.activity,
            QStringLiteral("--package"),  request.package};
}

bool AndroidNameCharAllowed(QChar c)
{
    // Judges one UTF-16 unit without its position, so a leading digit passes here and is refused
    // by the name checks.
    const char16_t u = c.unicode();
    // DEL is what the Delete key types here; it edits like Backspace.
    return u < 32 || u == 127 || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')
           || u == u'_';
}

bool IsAndroidActivityName(const QString& activity)
{
    // Anchored, the pattern must cover the whole text; otherwise "a-b" would pass on its "a".
    static const QRegularExpression identifier(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    return identifier.match(activity).hasMatch();
}

bool IsAndroidPackageName(const QString& package)
{
    // The group must occur at least once: "com.example" passes, "com" and "com..app" do not.
    static const QRegularExpression name(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+")));
    return name.match(package).hasMatch();
}
