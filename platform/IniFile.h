#pragma once
// An INI file held in memory: "[Section]" headers with "name=value" lines under them.
// Section and key names compare without case. Everything the program does not change is
// written back exactly as it was read: comments, blank lines, unknown lines, each line's
// own line break, the byte-order mark, the coding and the order of all of it; a file read
// and saved unchanged keeps every byte.
//
// Names and values are read trimmed of blanks. A value is the text after the first "=";
// lines before the first section, lines without "=" and lines starting with ";" belong
// to no key. Where a key appears twice, reads and writes take the first; ReadSection and
// ReadSectionValues list every line.
//
// Coding: a byte-order mark (UTF-8, UTF-16 either order) decides; without one, UTF-8
// when the bytes are valid UTF-8, else the ANSI code page setting when it reads them
// back exactly, else Latin-1. New files are UTF-8. Text that the file's single-byte
// coding cannot hold turns the file into UTF-8 with a mark rather than losing characters.
//
// UpdateFile replaces the file atomically through a replacing file stream: a symbolic
// link planted at the name is replaced, never followed.

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// A name or value that cannot be kept in an INI line (a line break in it, "=" in a key).
TALDRIX_DECLARE_EXCEPTION(EIniFileError, Exception)

struct TIniValue {
    QString Name;
    QString Value;
    friend bool operator==(const TIniValue&, const TIniValue&) = default;
};

class TMemIniFile {
public:
    // Empty, bound to no file (bytes come from LoadFromBytes).
    TMemIniFile() = default;
    // Reads the file when it exists (a missing file is an empty one). A file that cannot
    // be read (no permission, a folder, a fifo) raises EFOpenError or EReadError.
    explicit TMemIniFile(const QString& FileName);

    const QString& FileName() const { return FFileName; }

    void LoadFromBytes(const QByteArray& Bytes);
    QByteArray SaveToBytes() const;
    // Writes everything to FileName (EFCreateError, EWriteError; the file stays as it was).
    void UpdateFile() const;

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    // A value that is no decimal 32-bit integer gives Default.
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    // A number: 0 is false, any other true; anything else gives Default.
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;

    // Raise EIniFileError for a section or key name that is empty, carries blanks at its
    // ends or a line break, a key with "=" or starting with "[" or ";", and a value with
    // a line break; nothing is changed then.
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    void WriteBool(const QString& Section, const QString& Ident, bool Value);  // "1" / "0"

    QStringList ReadSections() const;  // in file order, each once
    QStringList ReadSection(const QString& Section) const;  // key names in file order
    std::vector<TIniValue> ReadSectionValues(const QString& Section) const;
    bool SectionExists(const QString& Section) const;
    // Every line inside the section that is neither blank nor a ";" comment, trimmed and in
    // file order, whether it holds "=" or not: for sections that are lists rather than keys.
    QStringList ReadSectionLines(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;

    // Removes the section with every line under it (all of them where it appears twice).
    void EraseSection(const QString& Section);
    // Removes the key's first line.
    void DeleteKey(const QString& Section, const QString& Ident);
    void Clear();

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        QString text;   // without its line break
        QString brk;    // "\r\n", "\r", "\n" or "" (the last line)
        LineKind kind = LineKind::Other;
        QString name;   // section or key name, trimmed
        QString value;  // key value, trimmed
    };
    enum class Coding { Utf8, Utf16LE, Utf16BE, Ansi, Latin1 };

    static Line ParseLine(QString text, QString brk, bool inSection);
    // The coding a file's bytes are read in, whether a mark leads them, and their text.
    struct Decoded {
        Coding coding;
        bool mark;
        QString text;
    };
    static Decoded Decode(const QByteArray& Bytes);
    // Index of the key's first line, -1 when none.
    int FindKey(const QString& Section, const QString& Ident) const;
    // Calls `f(index)` for every line inside the section, headers excluded.
    template <typename F>
    void ForSection(const QString& Section, F&& f) const;
    void AppendLine(const QString& text, LineKind kind, const QString& name, const QString& value, int at);

    QString FFileName;
    std::vector<Line> FLines;
    Coding FCoding = Coding::Utf8;
    bool FMark = false;  // a byte-order mark leads the file
    QString FBreak = QStringLiteral("\n");  // for lines the program adds
};
