#pragma once
// The answer of the update service as it waits in the user data folder: one command a line,
// read by the update worker (downloads) and by the start timer (notices). Both go through
// one UpdateAnswerFile whose every change reads, edits and writes the whole file under one
// lock, so neither writer drops the other's removals.

#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct UpdateLine {
    QString Command;   // lower case; empty for a line without "@"
    QString Argument;  // trimmed
};

UpdateLine ParseUpdateLine(const QString& Line);
// The fields of an argument split at "#", empty ones kept.
QStringList SplitUpdateFields(const QString& Argument);

// Text of the file: UTF-8 with a byte-order mark, CR LF after every line. Null when the bytes
// are not valid UTF-8.
std::optional<QStringList> DecodeUpdateLines(const QByteArray& Bytes);
QByteArray EncodeUpdateLines(const QStringList& Lines);

class UpdateAnswerFile {
public:
    explicit UpdateAnswerFile(QString Path) : FPath(std::move(Path)) {}

    const QString& Path() const { return FPath; }
    bool Exists() const;
    // The lines, or null when the file is missing or unreadable.
    std::optional<QStringList> Read() const;
    // Replaces the file with the lines (written beside it, then renamed).
    bool Write(const QStringList& Lines);
    bool Remove();
    // Reads the lines, lets Edit change them and writes them back when it returns true; one
    // step under the lock. False when the file is missing or could not be written.
    bool Edit(const std::function<bool(QStringList&)>& Edit);

private:
    bool WriteLocked(const QStringList& Lines);
    std::optional<QStringList> ReadLocked() const;

    QString FPath;
    mutable QMutex FLock;
};
