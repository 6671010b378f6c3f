#pragma once
// The one way the program puts a whole file on the disk.
//
// The bytes go to a new file beside the target, in the same folder, which takes the
// target's name only once every byte is known to be there: flushed, counted against what
// the system holds (a disk that fills, a quota or a file size limit can cut a write short
// without an error), and, for a durable write, synced together with the folder. Until then
// the old file is untouched, and on any failure, or when the writer goes away uncommitted,
// the new file is removed again: a failed write leaves nothing behind and changes nothing.
//
// An existing file keeps its permissions. A symbolic link at the name is followed by
// default, so the file it points to is the one replaced and the link stays; files kept in
// folders others may write to replace the name itself instead, so a link planted there is
// never followed.
//
// Failures answer the system's reason in Polish (SystemErrorText), ready for a message.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

class TAtomicFileWriter {
public:
    enum TLinks {
        FollowLink,   // a link at the name: the file it points to is replaced
        ReplaceLink,  // the name itself is replaced, whatever stands there
    };
    enum TDurability {
        Durable,  // file and folder synced before Commit() answers
        // For a file any run makes again from its input (a tool's output): no wait for the
        // disk, and on a file system that can trade two names the old file is swapped out
        // instead of renamed over, which spares the flush a rename over a file starts.
        Quick,
    };

    explicit TAtomicFileWriter(QString FileName, TLinks Links = FollowLink, TDurability Durability = Durable);
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    // Files private to the user (a registry, a key) get these permissions whatever the file
    // they replace had, and have them from the first byte. Before Open().
    void SetMode(int Mode) { FForcedMode = Mode; }

    // Creates the new file beside the target; false with the reason when the folder does not
    // take one or a folder stands under the name.
    bool Open();
    // Where the bytes go between Open() and Commit(): writable and seekable. A failed write
    // is remembered and fails Commit().
    QIODevice& Device();
    // Puts what is written so far in the new file: false with the reason when the disk
    // refuses it, for a caller with more to do (a backup to make) before the commit.
    bool Flush();
    // Puts the written bytes in the target's place; false with the reason (the target is
    // then as it was and the new file gone).
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Cancel();

    // errno of the first failure (0 when the disk took fewer bytes without saying why).
    int Error() const { return FError; }
    // The reason alone in Polish, completing "Nie udało się zapisać pliku …: ".
    QString Reason() const { return FReason; }
    // A whole sentence for a message: "Nie udało się zapisać pliku <name>: <reason>".
    QString ErrorString() const;
    const QString& FileName() const { return FFileName; }

private:
    class TDevice;
    bool Fail(int Error);
    bool Fail(const QString& Reason);
    void RemoveTemporary();

    QString FFileName;
    TLinks FLinks;
    TDurability FDurability;
    QString FTarget;     // the file replaced: FFileName or where its links lead
    QString FTemporary;  // the new file beside it while it is written
    int FKeepMode = -1;  // the permissions of the file replaced
    int FForcedMode = -1;
    int FKeepOwner = -1;
    int FKeepGroup = -1;
    std::unique_ptr<TDevice> FDevice;
    bool FCommitted = false;
    int FError = 0;
    QString FReason;
};

// A whole file in one call: true when the bytes took the target's place; otherwise false,
// the old file as it was, and ErrorText (when given) the sentence for a message.
bool WriteFileAtomically(const QString& FileName, const QByteArray& Bytes, QString* ErrorText = nullptr,
                         TAtomicFileWriter::TLinks Links = TAtomicFileWriter::FollowLink);
// The same with the bytes written by Write into the device; Write answering false (or
// throwing) drops the file. A false answer with the device intact reports ErrorText as the
// device's own error.
bool WriteFileAtomically(const QString& FileName, const std::function<bool(QIODevice&)>& Write,
                         QString* ErrorText = nullptr, TAtomicFileWriter::TLinks Links = TAtomicFileWriter::FollowLink);
