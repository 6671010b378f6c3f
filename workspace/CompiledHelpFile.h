#pragma once
// Reading the pages of a compiled help file (".chm") through libchm.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct chmFile;

class CompiledHelpFile {
public:
    // Null when the file is missing, unreadable or not a compiled help file.
    static std::unique_ptr<CompiledHelpFile> Open(const QString& Path);
    ~CompiledHelpFile();
    CompiledHelpFile(const CompiledHelpFile&) = delete;
    CompiledHelpFile& operator=(const CompiledHelpFile&) = delete;

    // The bytes of the named entry ("/index.htm"; names compare without case); nothing when
    // there is no such entry or it cannot be read whole.
    std::optional<QByteArray> Read(const QString& Name) const;
    // The start page the file names for itself ("/index.htm"); empty when it names none.
    QString DefaultTopic() const;

private:
    explicit CompiledHelpFile(chmFile* Handle) : FHandle(Handle) {}
    chmFile* FHandle;
};
