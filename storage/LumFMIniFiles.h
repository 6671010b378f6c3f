#pragma once
// The program's own INI file: the whole file held as lines, typed reads by section and key,
// writes applied to the lines, and the whole file written back on a save. With a password
// the file is kept enciphered as a whole (TLumCrypto's text file with its default cipher);
// without one it is UTF-8 with a byte-order mark and CR LF line ends.
//
// Its rules differ from the editor's other INI reader on purpose, because the files it reads
// were written by these rules: there is no comment syntax, a value's line breaks are stored as
// "#13#10", the first matching entry across repeated sections wins, and true is stored as "-1".
//
// A file that does not open with the password is never written, so a mistyped password can
// not destroy it. Saves go to a file beside the target that replaces it only when complete.

#include "storage/LumFMCrypt.h"

#include <QString>
#include <QStringList>

#include <memory>

class TLumIniFile {
public:
    TLumIniFile(const QString& lFileName, const QString& Pass);
    // Saves pending changes; a failure there is swallowed (call SaveFile to see it).
    ~TLumIniFile();
    TLumIniFile(const TLumIniFile&) = delete;
    TLumIniFile& operator=(const TLumIniFile&) = delete;

    QString ReadString(const QString& Section, const QString& Name, const QString& Default);
    int ReadInteger(const QString& Section, const QString& Name, int Default);
    double ReadFloat(const QString& Section, const QString& Name, double Default);
    bool ReadBool(const QString& Section, const QString& Name, bool Default);
    void WriteString(const QString& Section, const QString& Name, const QString& W);
    void WriteInteger(const QString& Section, const QString& Name, int W);
    void WriteFloat(const QString& Section, const QString& Name, double W);
    void WriteBool(const QString& Section, const QString& Name, bool W);

    void EraseSection(const QString& Section);
    // Header names in file order, duplicates included; into L, or into the cache when L is null.
    void ReadSections(QStringList* L);
    void ReadSection(const QString& Section, QStringList& L);
    void ReadFields(const QString& Section, QStringList& L);
    bool SectionExists(const QString& Section);
    int SectionsCount();

    // True when the file was written. Raises the stream errors of a failed write.
    bool SaveFile(const QString& lFileName, const QString& Pass);

    const QString& FileName() const { return fFileName; }
    bool IncorectPassword() const { return fIncorectPassword; }
    const QString& newPassword() const { return fPassword; }
    void setNewPassword(const QString& Value);
    const QStringList& lastSections() const { return flastSections; }
    // The lines as held (for inspection).
    const QStringList& Lines() const { return fText; }

private:
    void Load();
    QString Lookup(const QString& Section, const QString& Name, const QString& Default) const;
    const QString* FindValueLine(const QString& Section, const QString& Name) const;

    QString fFileName;
    QStringList fText;
    bool fIncorectPassword = false;
    QString fPassword;
    bool fChanges = false;
    QStringList flastSections;
    std::unique_ptr<TLumCrypto> fCrypt;
};
