/*
 * Runs a block cipher over data in place, either byte by byte with a shift register or block by
 * block with chaining. The caller owns the register or chain, which is updated so that a later
 * call can continue. A cipher with a block size of zero bypasses both modes and goes straight to
 * Crypt.
 */
#include "storage/LumFMCryptAlgorithms.h"

#include <array>
#include <vector>

namespace lumcrypt {

void Cfb8Crypt(TLumCipher& cipher, std::uint8_t* shift, std::uint8_t* data, std::size_t count, bool decrypt)
{
    const size_t block = size_t(cipher.BlockBytes());
    if (!block) {
        cipher.Crypt(data, count);
        return;
    }
    std::array<std::uint8_t, 32> out{};
    for (size_t i = 0; i < count; ++i) {
        // Both directions encrypt the register; only the XOR with its first output byte touches
        // the data.
        cipher.EncryptECB(shift, out.data(), 1);
        const std::uint8_t in = data[i];
        data[i] = std::uint8_t(in ^ out[0]);
        memmove(shift, shift + 1, block - 1);
        // The ciphertext byte enters the register in either direction, which keeps both sides in
        // step.
        shift[block - 1] = decrypt ? in : data[i];
    }
    Wipe(out.data(), out.size());
}

void CbcCrypt(TLumCipher& cipher, std::uint8_t* chain, std::uint8_t* data, std::size_t count, bool decrypt)
{
    const size_t block = size_t(cipher.BlockBytes());
    if (!block) {
        cipher.Crypt(data, count);
        return;
    }
    const size_t whole = count / block * block;
    if (decrypt && whole) {
        // Whole blocks decrypt independently, so a piece goes to the cipher in one call.
        std::vector<std::uint8_t> plain(whole);
        cipher.DecryptECB(data, plain.data(), whole / block);
        for (size_t at = 0; at < whole; at += block) {
            const std::uint8_t* previous = at ? data + at - block : chain;
            for (size_t j = 0; j < block; ++j)
                plain[at + j] ^= previous[j];
        }
        // The last ciphertext block must be saved before the next line overwrites it.
        memcpy(chain, data + whole - block, block);
        memcpy(data, plain.data(), whole);
        Wipe(plain.data(), plain.size());
    } else {
        for (size_t at = 0; at < whole; at += block) {
            for (size_t j = 0; j < block; ++j)
                chain[j] ^= data[at + j];
            cipher.EncryptECB(chain, chain, 1);
            memcpy(data + at, chain, block);
        }
    }
    // A tail is XORed with the encrypted chain, the same way in both directions: 20 bytes in
    // 8-byte blocks leave a tail of 4. The chain does not advance here, so only the last call for
    // a stream may have a tail.
    if (whole < count) {
        std::array<std::uint8_t, 32> stream{};
        cipher.EncryptECB(chain, stream.data(), 1);
        for (size_t j = whole; j < count; ++j)
            data[j] ^= stream[j - whole];
        Wipe(stream.data(), stream.size());
    }
}

}  // namespace lumcrypt
