#include "document/encoding/Utf8Check.h"

#include "platform/Stream.h"

#include <QByteArray>

namespace {

bool IsContinuation(quint8 b) { return (b & 0xC0) == 0x80; }

// The range the second byte of a sequence must lie in, by its lead byte: this is where
// overlong forms (E0 80..9F, F0 80..8F), surrogates (ED A0..BF) and code points beyond
// U+10FFFF (F4 90..BF) are refused. C0, C1 and F5..F7 start nothing valid at all.
bool SecondByteFits(quint8 lead, quint8 second)
{
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return IsContinuation(second);
    }
}

bool LeadCanStart(quint8 lead) { return lead != 0xC0 && lead != 0xC1 && lead < 0xF5; }

// Walks the buffer; `cutAllowed`: a last sequence that runs past the end passes when the
// bytes it has are right so far.
bool Walk(const quint8* p, qint64 length, bool cutAllowed)
{
    qint64 i = 0;
    while (i < length) {
        const quint8 lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const int n = Utf8SeqLength(lead);
        if (n < 2 || !LeadCanStart(lead))
            return false;
        const qint64 present = qMin<qint64>(n, length - i);
        if (present < n && !cutAllowed)
            return false;
        if (present >= 2 && !SecondByteFits(lead, p[i + 1]))
            return false;
        for (qint64 k = 2; k < present; ++k)
            if (!IsContinuation(p[i + k]))
                return false;
        i += present;
    }
    return true;
}

}  // namespace

int Utf8SeqLength(quint8 B)
{
    if (B < 0x80)
        return 1;
    if ((B & 0xE0) == 0xC0)
        return 2;
    if ((B & 0xF0) == 0xE0)
        return 3;
    if ((B & 0xF8) == 0xF0)
        return 4;
    return -1;
}

bool IsValidUtf8Buffer(const char* Buffer, qint64 Length)
{
    if (Length <= 0)
        return true;
    return Walk(reinterpret_cast<const quint8*>(Buffer), Length, false);
}

bool IsValidUtf8Stream(TStream& Stream)
{
    const qint64 start = Stream.Position();
    bool valid = true;
    try {
        // A run of 7-bit text says nothing: the MiB that decides is the one from the first
        // byte above 0x7F, however far into the file that comes.
        for (;;) {
            const qint64 remaining = Stream.Remaining();
            QByteArray bytes = Stream.Read(qMin(remaining, Utf8StreamTestBytes));
            const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
            qint64 first = 0;
            while (first < bytes.size() && p[first] < 0x80)
                ++first;
            if (first == bytes.size()) {
                if (remaining > bytes.size() && !bytes.isEmpty())
                    continue;
                break;
            }
            if (first > 0 && remaining > bytes.size())
                bytes += Stream.Read(qMin(remaining - bytes.size(), first));
            p = reinterpret_cast<const quint8*>(bytes.constData());
            const qint64 length = qMin<qint64>(bytes.size() - first, Utf8StreamTestBytes);
            // Only the limit may cut a sequence; the end of the stream cuts a truncated file.
            const bool cutByLimit = first + length < bytes.size() || Stream.Remaining() > 0;
            valid = Walk(p + first, length, cutByLimit);
            break;
        }
    } catch (...) {
        Stream.Seek(start);
        throw;
    }
    Stream.Seek(start);
    return valid;
}
