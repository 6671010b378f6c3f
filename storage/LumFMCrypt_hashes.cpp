// The hashes libcrypto lacks: RIPEMD-128, Tiger (192 bits, its original padding byte 0x01)
// and HAVAL (256 bits, 5 passes).

#include "storage/LumFMCryptAlgorithms.h"

#include <array>

namespace lumcrypt {

namespace {

// Collects bytes into blocks of `BlockBytes` and hands each whole block to Compress.
template <int BlockBytes>
class TBlockHash : public TLumHash {
public:
    TBlockHash(const char* name, int bits) : FName(name), FBits(bits) {}
    QString Algorithm() const override { return QString::fromLatin1(FName); }
    int HashSize() const override { return FBits; }
    // Input may arrive in pieces of any size: each turn copies what still fits in the buffer, and
    // a full buffer is compressed at once. With 64-byte blocks, 100 bytes into an empty buffer
    // compress one block and leave 36 waiting. A count of 0 changes nothing.
    void Update(const void* data, std::size_t count) override
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        FLength += count;
        while (count > 0) {
            const size_t n = std::min(count, size_t(BlockBytes) - FFill);
            memcpy(FBuffer.data() + FFill, p, n);
            FFill += n;
            p += n;
            count -= n;
            if (FFill == size_t(BlockBytes)) {
                Compress(FBuffer.data());
                FFill = 0;
            }
        }
    }

protected:
    // Folds one block of exactly BlockBytes into the derived class's chaining state. Both Update
    // and Pad call it.
    virtual void Compress(const std::uint8_t* block) = 0;
    // Derived classes call this from Init along with setting their own state. The buffer needs no
    // clearing, because FFill alone says how much of it counts.
    void Reset()
    {
        FLength = 0;
        FFill = 0;
    }
    // The padding byte, zeros up to `tailBytes` before the end of a block, then the tail.
    void Pad(std::uint8_t first, const std::uint8_t* tail, size_t tailBytes)
    {
        // There is always room for this byte, since Update never returns with a full buffer.
        FBuffer[FFill++] = first;
        // If the tail no longer fits behind the padding byte, this block is closed with zeros and
        // the tail goes into another one. With 64-byte blocks and an 8-byte tail, 55 leftover
        // bytes make FFill 56 and still fit, while 56 make it 57 and cost an extra block.
        if (FFill > size_t(BlockBytes) - tailBytes) {
            memset(FBuffer.data() + FFill, 0, BlockBytes - FFill);
            Compress(FBuffer.data());
            FFill = 0;
        }
        memset(FBuffer.data() + FFill, 0, BlockBytes - tailBytes - FFill);
        memcpy(FBuffer.data() + BlockBytes - tailBytes, tail, tailBytes);
        Compress(FBuffer.data());
        FFill = 0;
        // The buffer still holds the end of the message, so it is cleared once the last block is
        // compressed.
        Wipe(FBuffer.data(), FBuffer.size());
    }
    // Message length in bytes. Pad writes to the buffer directly, so padding is not counted here.
    std::uint64_t FLength = 0;

private:
    const char* FName;
    int FBits;
    std::array<std::uint8_t, BlockBytes> FBuffer{};
    // Bytes waiting in FBuffer, from 0 to BlockBytes - 1 between calls.
    size_t FFill = 0;
};

// ---- RIPEMD-128 ----

constexpr std::uint8_t kR[4][16] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                                    {7, 4, 13, 1, 10, 6, 15, 3, 12, 0, 9, 5, 2, 14, 11, 8},
                                    {3, 10, 14, 4, 9, 15, 8, 1, 2, 7, 0, 6, 13, 11, 5, 12},
                                    {1, 9, 11, 10, 0, 8, 12, 4, 13, 3, 7, 15, 14, 5, 6, 2}};
// Word order of the second line; kR serves the first. Each row belongs to one round of 16 steps
// and must stay paired with the same row of its shift table, kShP here and kSh for the first line.
constexpr std::uint8_t kRP[4][16] = {{5, 14, 7, 0, 9, 2, 11, 4, 13, 6, 15, 8, 1, 10, 3, 12},
                                     {6, 11, 3, 7, 0, 13, 5, 10, 14, 15, 8, 12, 4, 9, 1, 2},
                                     {15, 5, 1, 3, 7, 14, 6, 9, 11, 8, 12, 2, 10, 0, 4, 13},
                                     {8, 6, 4, 1, 3, 11, 15, 0, 5, 12, 2, 13, 9, 7, 10, 14}};
constexpr std::uint8_t kSh[4][16] = {{11, 14, 15, 12, 5, 8, 7, 9, 11, 13, 14, 15, 6, 7, 9, 8},
                                     {7, 6, 8, 13, 11, 9, 7, 15, 7, 12, 15, 9, 11, 7, 13, 12},
                                     {11, 13, 6, 7, 14, 9, 13, 15, 14, 8, 13, 6, 5, 12, 7, 5},
                                     {11, 12, 14, 15, 14, 15, 9, 8, 9, 14, 5, 6, 8, 6, 5, 12}};
constexpr std::uint8_t kShP[4][16] = {{8, 9, 9, 11, 13, 15, 15, 5, 7, 7, 8, 11, 14, 14, 12, 6},
                                      {9, 13, 15, 7, 12, 8, 9, 11, 7, 7, 12, 7, 6, 15, 13, 11},
                                      {9, 7, 15, 11, 8, 6, 6, 14, 12, 13, 5, 14, 13, 13, 7, 5},
                                      {15, 5, 8, 11, 14, 14, 6, 14, 6, 9, 12, 9, 12, 5, 15, 8}};
// Added in each step of a round. The first line has zero in its first round and the second line,
// through kKP, in its last.
constexpr std::uint32_t kK[4] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC};
constexpr std::uint32_t kKP[4] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x00000000};

// Works on all 32 bits in parallel. Case 1 takes y where x has a 1 bit and z elsewhere; the
// default case takes x where z has a 1 bit and y elsewhere.
std::uint32_t RipeF(int j, std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    switch (j) {
    case 0: return x ^ y ^ z;
    case 1: return (x & y) | (~x & z);
    case 2: return (x | ~y) ^ z;
    default: return (x & z) | (y & ~z);
    }
}

// Chains four 32-bit words through two independent lines of 64 steps per block. The constructor
// runs Init, so a new object accepts Update straight away.
class Ripemd128 final : public TBlockHash<64> {
public:
    Ripemd128() : TBlockHash("ripemd128", 128) { Init(); }
    void Init() override
    {
        Reset();
        FH[0] = 0x67452301; FH[1] = 0xEFCDAB89; FH[2] = 0x98BADCFE; FH[3] = 0x10325476;
    }
    QByteArray Final() override
    {
        std::uint8_t tail[8];
        // The length goes in as a count of bits, low byte first, modulo 2^64: a 3-byte message
        // stores 24. It must be taken before Pad.
        StoreLE64(tail, FLength * 8);
        Pad(0x80, tail, 8);
        QByteArray digest(16, Qt::Uninitialized);
        for (int i = 0; i < 4; ++i)
            StoreLE32(reinterpret_cast<std::uint8_t*>(digest.data()) + 4 * i, FH[i]);
        return digest;
    }

private:
    void Compress(const std::uint8_t* block) override
    {
        std::uint32_t X[16];
        for (int i = 0; i < 16; ++i)
            X[i] = LoadLE32(block + 4 * i);
        std::uint32_t a = FH[0], b = FH[1], c = FH[2], d = FH[3];
        // Both lines start from the same chaining value and meet again after the last step.
        std::uint32_t ap = a, bp = b, cp = c, dp = d;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 16; ++i) {
                std::uint32_t t = Rol32(a + RipeF(j, b, c, d) + X[kR[j][i]] + kK[j], kSh[j][i]);
                a = d; d = c; c = b; b = t;
                // The second line uses the boolean functions in reverse order, so in round 0 it
                // takes function 3 while the first line takes function 0.
                t = Rol32(ap + RipeF(3 - j, bp, cp, dp) + X[kRP[j][i]] + kKP[j], kShP[j][i]);
                ap = dp; dp = cp; cp = bp; bp = t;
            }
        // The two lines are added crosswise, each result landing one word away from the old value
        // it uses. The new FH[0] waits in t because the old FH[0] is still needed for FH[3].
        const std::uint32_t t = FH[1] + c + dp;
        FH[1] = FH[2] + d + ap;
        FH[2] = FH[3] + a + bp;
        FH[3] = FH[0] + b + cp;
        FH[0] = t;
    }
    std::uint32_t FH[4];
};

// ---- Tiger ----
// The four S-boxes are generated by the published procedure that shuffles them with the
// compression function itself, keyed by the designers' text.

using TigerTable = std::array<std::uint64_t, 1024>;

// The table is a parameter rather than a fetch from TigerTables(), because GenerateTigerTable
// calls this function while the table is still being shuffled. The state is updated in place.
void TigerCompress(const TigerTable& T, const std::uint8_t* block, std::uint64_t* state)
{
    std::uint64_t x[8];
    for (int i = 0; i < 8; ++i)
        x[i] = LoadLE64(block + 8 * i);
    std::uint64_t a = state[0], b = state[1], c = state[2];
    const auto round = [&](std::uint64_t& ra, std::uint64_t& rb, std::uint64_t& rc, std::uint64_t xi, int mul) {
        rc ^= xi;
        // Bytes 0, 2, 4 and 6 of rc choose the entries subtracted from ra; bytes 1, 3, 5 and 7
        // choose those added to rb, with the four tables in reverse order. The casts to 8 bits
        // keep each index inside its 256-entry table.
        ra -= T[std::uint8_t(rc)] ^ T[256 + std::uint8_t(rc >> 16)] ^ T[512 + std::uint8_t(rc >> 32)] ^
              T[768 + std::uint8_t(rc >> 48)];
        rb += T[768 + std::uint8_t(rc >> 8)] ^ T[512 + std::uint8_t(rc >> 24)] ^ T[256 + std::uint8_t(rc >> 40)] ^
              T[std::uint8_t(rc >> 56)];
        rb *= std::uint64_t(mul);
    };
    // Eight rounds, one for each message word, with the three registers changing roles every
    // round.
    const auto pass = [&](std::uint64_t& pa, std::uint64_t& pb, std::uint64_t& pc, int mul) {
        round(pa, pb, pc, x[0], mul);
        round(pb, pc, pa, x[1], mul);
        round(pc, pa, pb, x[2], mul);
        round(pa, pb, pc, x[3], mul);
        round(pb, pc, pa, x[4], mul);
        round(pc, pa, pb, x[5], mul);
        round(pa, pb, pc, x[6], mul);
        round(pb, pc, pa, x[7], mul);
    };
    // Remixes the eight message words between passes. The statements depend on their order, as
    // each reads words already changed by earlier ones, and x[0] to x[7] are each altered twice.
    const auto schedule = [&] {
        x[0] -= x[7] ^ 0xA5A5A5A5A5A5A5A5ull;
        x[1] ^= x[0];
        x[2] += x[1];
        x[3] -= x[2] ^ ((~x[1]) << 19);
        x[4] ^= x[3];
        x[5] += x[4];
        x[6] -= x[5] ^ ((~x[4]) >> 23);
        x[7] ^= x[6];
        x[0] += x[7];
        x[1] -= x[0] ^ ((~x[7]) << 19);
        x[2] ^= x[1];
        x[3] += x[2];
        x[4] -= x[3] ^ ((~x[2]) >> 23);
        x[5] ^= x[4];
        x[6] += x[5];
        x[7] -= x[6] ^ 0x0123456789ABCDEFull;
    };
    const std::uint64_t aa = a, bb = b, cc = c;
    // The registers are handed over rotated by one place and the multiplier goes from 5 to 7 to 9.
    // The schedule runs between passes, so the first pass sees the message words unchanged.
    pass(a, b, c, 5);
    schedule();
    pass(c, a, b, 7);
    schedule();
    pass(b, c, a, 9);
    // The old state is fed back with a different operation for each word: xor, subtraction,
    // addition.
    state[0] = a ^ aa;
    state[1] = b - bb;
    state[2] = c + cc;
}

// Builds the four 256-entry tables one after another in a single array. The result is the same on
// every run, and every Tiger digest depends on it.
TigerTable GenerateTigerTable()
{
    TigerTable table;
    for (int i = 0; i < 1024; ++i) {
        // Each entry starts with its index within its own table repeated in all eight bytes: i =
        // 300 gives 44, or 0x2C2C2C2C2C2C2C2C.
        std::uint64_t v = 0;
        for (int col = 0; col < 8; ++col)
            v |= std::uint64_t(i & 255) << (8 * col);
        table[size_t(i)] = v;
    }
    std::uint8_t text[64] = {};
    const char seed[] = "Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham";
    // The text is exactly 64 characters, one full block, so the terminating zero is left out.
    // Changing a single character would change every table.
    memcpy(text, seed, 64);
    std::uint64_t state[3] = {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 0xF096A5B4C3B2E187ull};
    // Columns are picked by shifting, column 0 being the lowest byte, so the result does not
    // depend on the machine's byte order.
    const auto byteOf = [&](int index, int col) -> std::uint8_t { return std::uint8_t(table[size_t(index)] >> (8 * col)); };
    const auto setByte = [&](int index, int col, std::uint8_t v) {
        table[size_t(index)] = (table[size_t(index)] & ~(0xFFull << (8 * col))) | std::uint64_t(v) << (8 * col);
    };
    // Starting at 2 makes the very first step compress, so the initial state words are never used
    // as swap indices directly.
    int abc = 2;
    for (int cnt = 0; cnt < 5; ++cnt)
        for (int i = 0; i < 256; ++i)
            for (int sb = 0; sb < 1024; sb += 256) {
                // Each state word serves one step, and a new compression follows after three. The
                // 5 * 256 * 4 = 5120 steps therefore take 1707 compressions, each using the table
                // as shuffled so far.
                if (++abc == 3) {
                    abc = 0;
                    TigerCompress(table, text, state);
                }
                for (int col = 0; col < 8; ++col) {
                    // The partner lies in the same table and the same column, so every column of a
                    // table remains a permutation of 0..255. If it is the entry itself, the swap
                    // changes nothing.
                    const int other = sb + std::uint8_t(state[abc] >> (8 * col));
                    const std::uint8_t t = byteOf(sb + i, col);
                    setByte(sb + i, col, byteOf(other, col));
                    setByte(other, col, t);
                }
            }
    return table;
}

// The table is built on the first call and shared by all Tiger objects afterwards. Initialization
// of a local static is thread-safe in C++, so simultaneous first calls still build it once.
const TigerTable& TigerTables()
{
    static const TigerTable table = GenerateTigerTable();
    return table;
}

// Holds just the three chaining words; the tables are shared. Init sets the same starting words
// that the table generation uses.
class Tiger final : public TBlockHash<64> {
public:
    Tiger() : TBlockHash("tiger", 192) { Init(); }
    void Init() override
    {
        Reset();
        FState[0] = 0x0123456789ABCDEFull;
        FState[1] = 0xFEDCBA9876543210ull;
        FState[2] = 0xF096A5B4C3B2E187ull;
    }
    QByteArray Final() override
    {
        std::uint8_t tail[8];
        StoreLE64(tail, FLength * 8);
        // Padding starts with 0x01 where RIPEMD-128 has 0x80; the 8-byte bit count at the end is
        // laid out the same way.
        Pad(0x01, tail, 8);
        QByteArray digest(24, Qt::Uninitialized);
        for (int i = 0; i < 3; ++i)
            StoreLE64(reinterpret_cast<std::uint8_t*>(digest.data()) + 8 * i, FState[i]);
        return digest;
    }

private:
    void Compress(const std::uint8_t* block) override { TigerCompress(TigerTables(), block, FState); }
    std::uint64_t FState[3];
};

// ---- HAVAL ----
// The initial state and the round constants are the first 136 words of the fraction of pi.

constexpr std::uint32_t kPiWords[136] = {
    0x243F6A88, 0x85A308D3, 0x13198A2E, 0x03707344, 0xA4093822, 0x299F31D0, 0x082EFA98, 0xEC4E6C89,
    0x452821E6, 0x38D01377, 0xBE5466CF, 0x34E90C6C, 0xC0AC29B7, 0xC97C50DD, 0x3F84D5B5, 0xB5470917,
    0x9216D5D9, 0x8979FB1B, 0xD1310BA6, 0x98DFB5AC, 0x2FFD72DB, 0xD01ADFB7, 0xB8E1AFED, 0x6A267E96,
    0xBA7C9045, 0xF12C7F99, 0x24A19947, 0xB3916CF7, 0x0801F2E2, 0x858EFC16, 0x636920D8, 0x71574E69,
    0xA458FEA3, 0xF4933D7E, 0x0D95748F, 0x728EB658, 0x718BCD58, 0x82154AEE, 0x7B54A41D, 0xC25A59B5,
    0x9C30D539, 0x2AF26013, 0xC5D1B023, 0x286085F0, 0xCA417918, 0xB8DB38EF, 0x8E79DCB0, 0x603A180E,
    0x6C9E0E8B, 0xB01E8A3E, 0xD71577C1, 0xBD314B27, 0x78AF2FDA, 0x55605C60, 0xE65525F3, 0xAA55AB94,
    0x57489862, 0x63E81440, 0x55CA396A, 0x2AAB10B6, 0xB4CC5C34, 0x1141E8CE, 0xA15486AF, 0x7C72E993,
    0xB3EE1411, 0x636FBC2A, 0x2BA9C55D, 0x741831F6, 0xCE5C3E16, 0x9B87931E, 0xAFD6BA33, 0x6C24CF5C,
    0x7A325381, 0x28958677, 0x3B8F4898, 0x6B4BB9AF, 0xC4BFE81B, 0x66282193, 0x61D809CC, 0xFB21A991,
    0x487CAC60, 0x5DEC8032, 0xEF845D5D, 0xE98575B1, 0xDC262302, 0xEB651B88, 0x23893E81, 0xD396ACC5,
    0x0F6D6FF3, 0x83F44239, 0x2E0B4482, 0xA4842004, 0x69C8F04A, 0x9E1F9B5E, 0x21C66842, 0xF6E96C9A,
    0x670C9C61, 0xABD388F0, 0x6A51A0D2, 0xD8542F68, 0x960FA728, 0xAB5133A3, 0x6EEF0B6C, 0x137A3BE4,
    0xBA3BF050, 0x7EFB2A98, 0xA1F1651D, 0x39AF0176, 0x66CA593E, 0x82430E88, 0x8CEE8619, 0x456F9FB4,
    0x7D84A5C3, 0x3B8B5EBE, 0xE06F75D8, 0x85C12073, 0x401A449F, 0x56C16AA6, 0x4ED3AA62, 0x363F7706,
    0x1BFEDF72, 0x429B023D, 0x37D0D724, 0xD00A1248, 0xDB0FEAD3, 0x49F1C09B, 0x075372C9, 0x80991B7B,
    0x25D479D8, 0xF6E8DEF7, 0xE3FE501A, 0xB6794C3B, 0x976CE0BD, 0x04C006BA, 0xC1A94FB6, 0x409F60C4,
};
// Word order for passes 1 to 4, counting from 0; pass 0 reads the words in sequence. Each row is a
// permutation of 0..31, so every pass uses each message word once.
constexpr std::uint8_t kHavalOrder[4][32] = {
    {5, 14, 26, 18, 11, 28, 7, 16, 0, 23, 20, 22, 1, 10, 4, 8, 30, 3, 21, 9, 17, 24, 29, 6, 19, 12, 15, 13, 2, 25, 31, 27},
    {19, 9, 4, 20, 28, 17, 8, 22, 29, 14, 25, 12, 24, 30, 16, 26, 31, 15, 7, 3, 1, 0, 18, 27, 13, 6, 21, 10, 23, 11, 5, 2},
    {24, 4, 0, 14, 2, 7, 28, 23, 26, 6, 30, 20, 18, 25, 19, 3, 22, 11, 31, 21, 8, 27, 12, 9, 1, 29, 5, 15, 17, 10, 16, 13},
    {27, 3, 21, 26, 17, 11, 20, 29, 19, 0, 12, 7, 13, 8, 31, 10, 5, 9, 14, 30, 18, 6, 28, 24, 2, 23, 16, 22, 4, 1, 25, 15}};

using U32 = std::uint32_t;
// This and the four functions below work bit by bit on seven words. Parameters run from x6 down to
// x0, and the calls in HavalPhi rely on that order.
inline U32 HavalF1(U32 x6, U32 x5, U32 x4, U32 x3, U32 x2, U32 x1, U32 x0)
{
    return (x1 & (x0 ^ x4)) ^ (x2 & x5) ^ (x3 & x6) ^ x0;
}
inline U32 HavalF2(U32 x6, U32 x5, U32 x4, U32 x3, U32 x2, U32 x1, U32 x0)
{
    return (x2 & ((x1 & ~x3) ^ (x4 & x5) ^ x6 ^ x0)) ^ (x4 & (x1 ^ x5)) ^ (x3 & x5) ^ x0;
}
inline U32 HavalF3(U32 x6, U32 x5, U32 x4, U32 x3, U32 x2, U32 x1, U32 x0)
{
    return (x3 & ((x1 & x2) ^ x6 ^ x0)) ^ (x1 & x4) ^ (x2 & x5) ^ x0;
}
inline U32 HavalF4(U32 x6, U32 x5, U32 x4, U32 x3, U32 x2, U32 x1, U32 x0)
{
    return (x4 & ((x5 & ~x2) ^ (x3 & ~x6) ^ x1 ^ x6 ^ x0)) ^ (x3 & ((x1 & x2) ^ x5 ^ x6)) ^ (x2 & x6) ^ x0;
}
inline U32 HavalF5(U32 x6, U32 x5, U32 x4, U32 x3, U32 x2, U32 x1, U32 x0)
{
    return (x0 & ((x1 & x2 & x3) ^ ~x5)) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6);
}

// The boolean function of a pass with the input order of the five-pass variant.
U32 HavalPhi(int pass, U32 x6, U32 x5, U32 x4, U32 x3, U32 x2, U32 x1, U32 x0)
{
    // The permutation differs per pass and belongs to the five-pass variant, so changing kPasses
    // alone would not give another valid variant. In pass 0, for instance, the caller's x6 arrives
    // as x0 of HavalF1.
    switch (pass) {
    case 0: return HavalF1(x3, x4, x1, x0, x5, x2, x6);
    case 1: return HavalF2(x6, x2, x1, x0, x3, x4, x5);
    case 2: return HavalF3(x2, x6, x0, x4, x3, x1, x5);
    case 3: return HavalF4(x1, x5, x3, x2, x0, x4, x6);
    default: return HavalF5(x2, x5, x0, x6, x4, x3, x1);
    }
}

// Chains eight 32-bit words over 128-byte blocks. kPasses, kBits and kVersion also go into the
// padding, so they affect the digest even apart from the rounds.
class Haval final : public TBlockHash<128> {
public:
    static constexpr int kPasses = 5;
    static constexpr int kBits = 256;
    static constexpr int kVersion = 1;

    Haval() : TBlockHash("haval", kBits) { Init(); }
    void Init() override
    {
        Reset();
        for (int i = 0; i < 8; ++i)
            FState[i] = kPiWords[i];
    }
    QByteArray Final() override
    {
        std::uint8_t tail[10];
        // Parameters packed ahead of the length: 256 bits, 5 passes and version 1 give 0x29 here
        // and 0x40 in the next byte. The bit count fills the remaining eight bytes of the tail.
        tail[0] = std::uint8_t(((kBits & 3) << 6) | ((kPasses & 7) << 3) | (kVersion & 7));
        tail[1] = std::uint8_t((kBits >> 2) & 0xFF);
        StoreLE64(tail + 2, FLength * 8);
        Pad(0x01, tail, 10);
        QByteArray digest(32, Qt::Uninitialized);
        for (int i = 0; i < 8; ++i)
            StoreLE32(reinterpret_cast<std::uint8_t*>(digest.data()) + 4 * i, FState[i]);
        return digest;
    }

private:
    void Compress(const std::uint8_t* block) override
    {
        U32 w[32];
        for (int i = 0; i < 32; ++i)
            w[i] = LoadLE32(block + 4 * i);
        // The rounds work on a copy, since the old state is added back at the end.
        U32 t[8];
        for (int i = 0; i < 8; ++i)
            t[i] = FState[i];
        for (int pass = 0; pass < kPasses; ++pass)
            for (int i = 0; i < 32; ++i) {
                // Renames the registers instead of moving them: x(7) is t[7] at i = 0 and t[6] at
                // i = 1, where x(0) is the t[7] just written. The names line up again after every
                // 8 steps, so each pass of 32 starts with x(k) at t[k].
                const auto x = [&](int k) -> U32& { return t[(k - i) & 7]; };
                const U32 word = pass == 0 ? w[i] : w[kHavalOrder[pass - 1][i]];
                // The first 8 words of the table are the initial state, so constants start at
                // index 8 in pass 1. Pass 4 ends at 8 + 96 + 31 = 135, the last entry.
                const U32 constant = pass == 0 ? 0 : kPiWords[8 + 32 * (pass - 1) + i];
                const U32 f = HavalPhi(pass, x(6), x(5), x(4), x(3), x(2), x(1), x(0));
                // Replaces the oldest register, which the next step then sees as x(0). Additions
                // wrap modulo 2^32.
                x(7) = Ror32(f, 7) + Ror32(x(7), 11) + word + constant;
            }
        for (int i = 0; i < 8; ++i)
            FState[i] += t[i];
    }
    U32 FState[8];
};

}  // namespace

std::unique_ptr<TLumHash> CreateHaval() { return std::make_unique<Haval>(); }

std::unique_ptr<TLumHash> CreateRipemd128() { return std::make_unique<Ripemd128>(); }
std::unique_ptr<TLumHash> CreateTiger() { return std::make_unique<Tiger>(); }

}  // namespace lumcrypt
