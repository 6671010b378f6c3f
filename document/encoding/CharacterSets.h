#pragma once
// The character sets the program reads at start from the .kod files of its data/charset
// folder. Each names the code page a file is read in when one of the set's characteristic
// bytes occurs in it; of those, the first by file name that the file reads as text in
// decides (document/encoding/EncodingDetection.h).
//
// A .kod file is an INI file: [global] name, html, system (0/1), codepage; [change] lines
// "K=W" of decimal numbers (a line without "=" is both); [detect] lines "B" or "B=anything".
// Each number gives its low 8 bits. A line whose number is not a decimal integer is skipped.

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

struct TKodowanie {
    QString Nazwa;
    QString HTML;
    bool Czys = false;
    int CodePage = 0;
    QByteArray TabK;  // bytes the set changes (before "=" in [change])
    QByteArray TabW;  // what each becomes, beside TabK
    QByteArray TabU;  // characteristic bytes (after pruning)

    // The first byte of Bytes that is one of TabU, or -1.
    qint64 FindCharacteristic(const QByteArray& Bytes) const;

private:
    friend class TCharsetList;
    std::array<bool, 256> FIsCharacteristic{};
    void IndexCharacteristic();
};

// The sets with their file names (with extension, without folder), sorted by file name
// without regard to case.
class TCharsetList {
public:
    struct Entry {
        QString FileName;
        TKodowanie Kodowanie;
    };

    // WczytajKodowaniaZnakow: reads every *.kod of `Folder` once; a missing folder or no file
    // leaves the list empty. Files that cannot be read are left out. The detect bytes of each
    // set that another set changes are removed: they no longer tell the sets apart.
    void WczytajKodowaniaZnakow(const QString& Folder);
    // Adds a set read from the INI text of a .kod file (the list is pruned again).
    void Add(const QString& FileName, const QByteArray& KodFileBytes);

    const std::vector<Entry>& Entries() const { return FEntries; }
    bool IsEmpty() const { return FEntries.empty(); }
    int Count() const { return int(FEntries.size()); }

    // The first set in list order whose characteristic bytes occur in Bytes; null when none.
    const TKodowanie* FindMatch(const QByteArray& Bytes) const;

    // A set as the file's text gives it, before pruning.
    static TKodowanie ReadKodFile(const QByteArray& Bytes);

private:
    void SortAndPrune();

    std::vector<Entry> FEntries;
    std::vector<QByteArray> FUnpruned;  // TabU of each entry as read, so Add can prune again
};
