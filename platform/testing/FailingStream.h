#pragma once
// A memory stream that breaks where a test asks: a read or write failing after a number of
// bytes (a bad sector, a full disk), a seek failing, or a size that promises more bytes
// than the stream holds (a file truncated while it was read).

#include "platform/Stream.h"

class TFailingStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;

    qint64 FailReadAt = -1;   // reading the byte at this position raises EReadError
    qint64 FailWriteAt = -1;  // writing the byte at this position raises (bytes before it land)
    bool FailSeek = false;
    qint64 ReportedSize = -1; // Size() answers this when not negative

    int Reads = 0;   // Read calls seen, to check that nothing was read
    int Writes = 0;  // Write calls that reached the data

    qint64 Read(char* Buffer, qint64 Count) override
    {
        ++Reads;
        if (FailReadAt >= 0 && Count > 0 && FPosition + Count > FailReadAt)
            throw EReadError(QStringLiteral("Simulated read failure at byte %1").arg(FailReadAt));
        return TMemoryStream::Read(Buffer, Count);
    }

    void Write(const char* Buffer, qint64 Count) override
    {
        if (FailWriteAt >= 0 && Count > 0 && FPosition + Count > FailWriteAt) {
            const qint64 fits = std::max<qint64>(FailWriteAt - FPosition, 0);
            TMemoryStream::Write(Buffer, fits);
            throw EWriteError(QStringLiteral("Simulated write failure at byte %1").arg(FailWriteAt));
        }
        ++Writes;
        TMemoryStream::Write(Buffer, Count);
    }

    void Seek(qint64 Position) override
    {
        if (FailSeek)
            throw EStreamError(QStringLiteral("Simulated seek failure"));
        TMemoryStream::Seek(Position);
    }

    qint64 Size() const override { return ReportedSize >= 0 ? ReportedSize : TMemoryStream::Size(); }

    using TStream::Read;
    using TStream::Write;
};
