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
    void Clear() { FEnd = FData.get(); }
    // Room for at least Count more bytes, so a writer that knows its worst case grows once.
    void Reserve(qsizetype Count)
    {
        if (Count > FLimit - FEnd)
            Grow(Size() + Count);
    }
    // A pointer to Count writable bytes after the content; Commit says where writing ended.
    char* Room(qsizetype Count)
    {
        Reserve(Count);
        return FEnd;
    }
    void Commit(char* End) { FEnd = End; }

    void Append(QByteArrayView Bytes)
    {
        char* d = Room(Bytes.size());
        std::memcpy(d, Bytes.data(), size_t(Bytes.size()));
        FEnd = d + Bytes.size();
    }
    void Append(char C)
    {
        char* d = Room(1);
        *d = C;
        FEnd = d + 1;
    }
    void AppendNumber(long long N)
    {
        char* d = Room(24);
        Commit(std::to_chars(d, d + 24, N).ptr);
    }

    qsizetype Size() const { return FEnd - FData.get(); }
    bool IsEmpty() const { return FEnd == FData.get(); }
    QByteArrayView View() const { return {FData.get(), Size()}; }
    QString ToUtf8String() const { return QString::fromUtf8(View()); }

private:
    void Grow(qsizetype Needed)
    {
        const qsizetype size = Size();
        const qsizetype capacity = std::max<qsizetype>(Needed, (FLimit - FData.get()) * 2);
        // A block of megabytes is moved to its larger place by the system's page tables:
        // its bytes are neither copied nor its pages touched again.
        char* data = static_cast<char*>(std::realloc(FData.get(), size_t(capacity)));
        if (!data)
            throw std::bad_alloc();
        FData.release();
        FData.reset(data);
        FEnd = data + size;
        FLimit = data + capacity;
    }

    struct TFree {
        void operator()(char* Data) const { std::free(Data); }
    };
    std::unique_ptr<char, TFree> FData;
    // The end of the content and of the block, kept as pointers: the writers ask for room
    // and move the end once per piece.
    char* FEnd = nullptr;
    char* FLimit = nullptr;
};
