#pragma once
// Talking to the Android SDK's command-line tool "android": where it lives, what its
// "list targets" output offers, and the argument list of "create project". No windows.
//
// Every value the user typed reaches the tool as one argument of its own; nothing passes
// through a shell, so blanks, ";", "&" or "$(...)" in a project name stay characters of the
// name. The package and the activity become Java names in the generated sources, so they
// are judged before the tool runs.

#include <QString>
#include <QStringList>

#include <vector>

class SettingsStore;

// A platform the SDK offers: its number and the line that follows its "id:" line.
struct AndroidTarget {
    int number = 0;
    QString description;
    bool operator==(const AndroidTarget&) const = default;
};

// The tool's file: the folder in Android/Tools followed by "/android"; empty while the
// setting is empty or there are no settings.
QString AndroidToolFile(SettingsStore* config);

// The platforms in the output of "list targets": every line that begins with "id:" (after
// trimming) gives its first word as the number; numbers above 0 are kept with the next
// output line, trimmed, as the description (empty for an "id:" line that ends the output).
std::vector<AndroidTarget> ParseAndroidTargets(const QStringList& lines);

// "create project --target N --name NM --path PT --activity A --package P", each value one
// argument, unchanged.
struct AndroidProjectRequest {
    int target = 0;
    QString name;
    QString path;
    QString activity;
    QString package;
};
QStringList AndroidCreateArguments(const AndroidProjectRequest& request);

// A character the package and activity fields accept from the keyboard: control
// characters (editing keys), ASCII letters and digits, and "_".
bool AndroidNameCharAllowed(QChar c);
// A Java identifier of ASCII letters, digits and "_", not beginning with a digit.
bool IsAndroidActivityName(const QString& activity);
// At least two such identifiers joined by ".".
bool IsAndroidPackageName(const QString& package);
