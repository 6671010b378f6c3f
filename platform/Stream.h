#pragma once
// Byte streams: a small seekable interface for what documents, lexer files and other
// stored data are read from and written to, with a file and a memory implementation.
//
// Every failure raises (EReadError, EWriteError, EStreamError, EFOpenError, EFCreateError
// from platform/Exception.h), so a caller never mistakes a short read or a full disk for
// success.

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QFileDevice;
class QIODevice;
class TAtomicFileWriter;

class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to `Count` bytes at the position and moves past them; returns how many were
    // read, fewer than asked only at the end of the stream.
    virtual qint64 Read(char* Buffer, qint64 Count) = 0;
    // Writes all `Count` bytes at the position (growing the stream when needed).
    virtual void Write(const char* Buffer, qint64 Count) = 0;
    // Moves to an absolute position from 0 to Size().
    virtual void Seek(qint64 Position) = 0;
    virtual qint64 Position() const = 0;
    virtual qint64 Size() const = 0;

    qint64 Remaining() const { return Size() - Position(); }
    QByteArray Read(qint64 Count);
    // Everything from the position to the end; raises EReadError when the stream ends
    // before the size it reported, so a truncated read is never taken for the whole.
    QByteArray ReadToEnd();
    void Write(const QByteArray& Bytes) { Write(Bytes.constData(), Bytes.size()); }
};

// A stream over a byte array held in memory.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray Bytes) : FData(std::move(Bytes)) {}

    qint64 Read(char* Buffer, qint64 Count) override;
    void Write(const char* Buffer, qint64 Count) override;
    void Seek(qint64 Position) override;
    qint64 Position() const override { return FPosition; }
    qint64 Size() const override { return FData.size(); }
    using TStream::Read;
    using TStream::Write;

    const QByteArray& Bytes() const { return FData; }

protected:
    QByteArray FData;
    qint64 FPosition = 0;
};

// A stream over a file.
//
// fmOpenRead reads an existing regular file; a folder, a fifo or a device is refused at
// once (a fifo would otherwise hold the reader until something writes to it).
//
// fmCreate writes into a temporary file beside the target, which replaces the target only
// on Commit(); a stream destroyed without Commit() (an error half-way, a refused save)
// leaves the target exactly as it was. A symbolic link at the name is followed: the file
// it points to is replaced.
//
// fmReplace is the same for files kept beside documents (state files, side files), whose
// folder others may write to: the temporary file is private to this stream and is renamed
// over the name itself, so a symbolic link planted there is replaced by the new file,
// never followed to overwrite what it points to. An existing regular file's permissions
// carry over.
//
// fmRewrite is fmReplace without waiting for the disk at Commit(), nor for the writing a file
// system starts when a file is renamed over another: for a file that any run makes again
// from its input (a tool's output), where a crash costs only that run, and waiting until a
// large file is on the disk takes longer than making it.
class TFileStream : public TStream {
public:
    enum TMode { fmOpenRead, fmCreate, fmReplace, fmRewrite };

    TFileStream(const QString& FileName, TMode Mode);  // EFOpenError / EFCreateError
    ~TFileStream() override;

    qint64 Read(char* Buffer, qint64 Count) override;
    void Write(const char* Buffer, qint64 Count) override;
    void Seek(qint64 Position) override;
    qint64 Position() const override;
    qint64 Size() const override;
    using TStream::Read;
    using TStream::Write;

    // fmCreate, fmReplace, fmRewrite: puts the written bytes in place of the target; EWriteError when
    // that fails (the target is then as it was).
    void Commit();
    const QString& FileName() const { return FFileName; }

private:
    void OpenForReading();
    void OpenWriting();
    QIODevice& Device() const;

    QString FFileName;
    TMode FMode;
    std::unique_ptr<QFileDevice> FFile;       // fmOpenRead
    std::unique_ptr<TAtomicFileWriter> FWriter;  // the writing modes
};
