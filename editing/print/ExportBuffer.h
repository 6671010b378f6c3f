#pragma once
// The bytes of an export as it is written: one block grown by doubling, into which the
// writers put their characters straight through a pointer, so a large document costs one
// copy per character and no conversion afterwards.

#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

class TExportBuffer {
public:
    void Clear() { FSize = 0; }
    // Room for at least Count more bytes, so a writer that knows its worst case grows once.
    void Reserve(qsizetype Count)
    {
        if (Count > FCapacity - FSize)
            Grow(FSize + Count);
    }
    // A pointer to Count writable bytes after the content; Commit says where writing ended.
    char* Room(qsizetype Count)
    {
        Reserve(Count);
        return FData.get() + FSize;
    }
    void Commit(const char* End) { FSize = End - FData.get(); }

    void Append(QByteArrayView Bytes)
    {
        char* d = Room(Bytes.size());
        std::memcpy(d, Bytes.data(), size_t(Bytes.size()));
        FSize += Bytes.size();
    }
    void Append(char C) { *Room(1) = C; ++FSize; }
    void AppendNumber(long long N)
    {
        char* d = Room(24);
        Commit(std::to_chars(d, d + 24, N).ptr);
    }

    qsizetype Size() const { return FSize; }
    bool IsEmpty() const { return FSize == 0; }
    QByteArrayView View() const { return {FData.get(), FSize}; }
    QString ToUtf8String() const { return QString::fromUtf8(View()); }

private:
    void Grow(qsizetype Needed)
    {
        const qsizetype capacity = std::max(Needed, FCapacity * 2);
        // A block of megabytes is moved to its larger place by the system's page tables:
        // its bytes are neither copied nor its pages touched again.
        char* data = static_cast<char*>(std::realloc(FData.get(), size_t(capacity)));
        if (!data)
            throw std::bad_alloc();
        FData.release();
        FData.reset(data);
        FCapacity = capacity;
    }

    struct TFree {
        void operator()(char* Data) const { std::free(Data); }
    };
    std::unique_ptr<char, TFree> FData;
    qsizetype FSize = 0;
    qsizetype FCapacity = 0;
};
