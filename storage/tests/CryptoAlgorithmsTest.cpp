// Known-answer tests of every cipher and hash behind a name, with the vectors published
// with each algorithm's definition, and of the two chaining modes.

#include "storage/LumFMCrypt.h"
#include "storage/LumFMCryptAlgorithms.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Runs each cipher and hash obtained by name against fixed inputs and expected outputs, then
// checks the CFB8 and CBC helpers and round trips on generated data. Vectors are kept as hex text
// and decoded here into byte arrays, which the ciphers change in place through U8. A cipher needs
// Init with a key before it can encrypt or decrypt, and the key length is given in bits. The mode
// helpers also carry their chaining state in the caller's initial vector, so the tests set it
// again before each new message.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// The non-const data() detaches an array that shares its bytes with a copy, so writing through
// this pointer leaves the other copy as it was. Tests rely on this when they encrypt a copy and
// later compare it with the original. The pointer holds only until the array is resized or
// assigned.
std::uint8_t* U8(QByteArray& a)
{
    return reinterpret_cast<std::uint8_t*>(a.data());
}

// The byte fields are hex text, and the length of the key text also sets the key size: 32 digits
// are 16 bytes, or 128 bits. Plain and encrypted text are one block each.
struct BlockVector {
    const char* cipher;
    const char* key;
    const char* plain;
    const char* encrypted;
};

// Encrypts and decrypts one block in the same buffer, so the decryption starts from what the
// encryption produced. A failed ASSERT leaves only this helper, and the caller's loop goes on to
// the next vector.
void CheckBlockVector(TLumCipher& cipher, const BlockVector& v)
{
    SCOPED_TRACE(std::string(v.cipher) + " key " + v.key);
    QByteArray key = Hex(v.key);
    QByteArray data = Hex(v.plain);
    // The calls below write a whole block into data, so a vector of another length must stop here
    // before the buffer is overrun. For example, 16 hex digits give 8 bytes, which suits a 64-bit
    // block.
    ASSERT_EQ(data.size() * 8, cipher.BlockSize());
    cipher.Init(U8(key), int(key.size() * 8));
    cipher.EncryptECB(U8(data), U8(data), 1);
    EXPECT_EQ(data.toHex(), Hex(v.encrypted).toHex());
    cipher.DecryptECB(U8(data), U8(data), 1);
    EXPECT_EQ(data.toHex(), Hex(v.plain).toHex());
}

TEST(CryptoKnownAnswers, BlockCiphersByName)
{
    // One name can serve several key lengths: the three rijndael rows have 32, 48 and 64 hex
    // digits, so Init gets 128, 192 and 256 bits. A des key counts as 64 bits, parity bits
    // included.
    const BlockVector vectors[] = {
        // AES
        {"rijndael", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"rijndael", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"rijndael", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
        // DES and Triple DES
        {"des", "133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
        {"des", "0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
        {"3des", "0123456789abcdef23456789abcdef01456789abcdef0123", "5468652071756663",
         "a826fd8ce53b855f"},
        // Blowfish
        {"blowfish", "0000000000000000", "0000000000000000", "4ef997456198dd78"},
        {"blowfish", "ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
        {"blowfish", "3000000000000000", "1000000000000001", "7d856f9a613063f2"},
        {"blowfish", "fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
        {"blowfish", "f0e1d2c3b4a5968778695a4b3c2d1e0f0011223344556677", "fedcba9876543210",
         "05044b62fa52d080"},
        // CAST-128
        {"cast128", "0123456712345678234567893456789a", "0123456789abcdef", "238b4fe5847e44b2"},
        // CAST-256
        {"cast256", "2342bb9efa38542c0af75647f29f615d", "00000000000000000000000000000000",
         "c842a08972b43d20836c91d1b7530f6b"},
        {"cast256", "2342bb9efa38542cbed0ac83940ac298bac77a7717942863", "00000000000000000000000000000000",
         "1b386c0210dcadcbdd0e41aa08a7a7e8"},
        {"cast256", "2342bb9efa38542cbed0ac83940ac2988d7c47ce264908461cc1b5137ae6b604",
         "00000000000000000000000000000000", "4f6a2038286897b9c9870136553317fa"},
        // IDEA
        {"idea", "00010002000300040005000600070008", "0000000100020003", "11fbed2b01986de5"},
        // RC5-32/12
        {"rc5", "00000000000000000000000000000000", "0000000000000000", "21a5dbee154b8f6d"},
        {"rc5", "915f4619be41b2516355a50110a9ce91", "21a5dbee154b8f6d", "f7c013ac5b2b8952"},
        {"rc5", "783348e75aeb0f2fd7b169bb8dc16787", "f7c013ac5b2b8952", "2f42b3b70369fc92"},
        // RC6-32/20
        {"rc6", "00000000000000000000000000000000", "00000000000000000000000000000000",
         "8fc3a53656b1f778c129df4e9848a41e"},
        {"rc6", "0123456789abcdef0112233445566778", "02132435465768798a9bacbdcedfe0f1",
         "524e192f4715c6231f51f6367ea43f18"},
        {"rc6", "0123456789abcdef0112233445566778899aabbccddeeff01032547698badcfe",
         "02132435465768798a9bacbdcedfe0f1", "c8241816f0d7e48920ad16a1674e5d48"},
        // Twofish
        {"twofish", "00000000000000000000000000000000", "00000000000000000000000000000000",
         "9f589f5cf6122c32b6bfec2f2ae8c35a"},
        {"twofish", "0123456789abcdeffedcba98765432100011223344556677", "00000000000000000000000000000000",
         "cfd1d2e5a9be9cdf501f13b892bd2248"},
        {"twofish", "0123456789abcdeffedcba987654321000112233445566778899aabbccddeeff",
         "00000000000000000000000000000000", "37527be0052334b89f0cfccae87cfa20"},
        // Serpent
        {"serpent", "80000000000000000000000000000000", "00000000000000000000000000000000",
         "264e5481eff42a4606abda06c0bfda3d"},
        {"serpent", "00000000000000000000000000000000", "00000000000000000000000000000000",
         "3620b17ae6a993d09618b8768266bae9"},
        // TEA
        {"tea", "00000000000000000000000000000000", "0000000000000000", "41ea3a0a94baa940"},
        // The ICE family
        {"thinice", "deadbeef01234567", "fedcba9876543210", "de240d83a00a9cc0"},
        {"ice", "deadbeef01234567", "fedcba9876543210", "7d6ef1ef30d47a96"},
        {"ice2", "00112233445566778899aabbccddeeff", "fedcba9876543210", "f94840d86972f21c"},
        // GOST in its 2015 form
        {"gost", "ffeeddccbbaa99887766554433221100f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff", "fedcba9876543210",
         "4ee901e5c2d8ca3d"},
    };
    for (const BlockVector& v : vectors) {
        // A new object for each vector keeps the key of one row from affecting the next.
        auto cipher = CreateLumCipher(QString::fromLatin1(v.cipher));
        CheckBlockVector(*cipher, v);
    }
}

// RC2 takes an effective key size apart from the length of the key bytes, and both shape the
// result. The same 16-byte key, 88bca90e90875a7f0f79c384627bafb2, gives 1a80... with 64 effective
// bits and 2269... with 128.
TEST(CryptoKnownAnswers, Rc2WithEffectiveKeyBits)
{
    struct Rc2Vector {
        int effectiveBits;
        BlockVector v;
    };
    const Rc2Vector vectors[] = {
        {63, {"rc2", "0000000000000000", "0000000000000000", "ebb773f993278eff"}},
        {64, {"rc2", "ffffffffffffffff", "ffffffffffffffff", "278b27e42e2f0d49"}},
        {64, {"rc2", "3000000000000000", "1000000000000001", "30649edf9be7d2c2"}},
        {64, {"rc2", "88", "0000000000000000", "61a8a244adacccf0"}},
        {64, {"rc2", "88bca90e90875a", "0000000000000000", "6ccf4308974c267f"}},
        {64, {"rc2", "88bca90e90875a7f0f79c384627bafb2", "0000000000000000", "1a807d272bbe5db1"}},
        {128, {"rc2", "88bca90e90875a7f0f79c384627bafb2", "0000000000000000", "2269552ab0f85ca6"}},
        {129,
         {"rc2", "88bca90e90875a7f0f79c384627bafb216f80a6f85920584c42fceb0be255daf1e", "0000000000000000",
          "5b78d3a43dfff1f1"}},
    };
    for (const Rc2Vector& r : vectors) {
        // The effective size is set when the cipher is created, whereas the byte length of the key
        // reaches it through Init. The vector with key 88 therefore passes 64 here and 8 bits to
        // Init.
        auto cipher = lumcrypt::CreateOpenSslCipher("rc2", "RC2-ECB", 64, 1024, 0, r.effectiveBits);
        CheckBlockVector(*cipher, r.v);
    }
}

TEST(CryptoKnownAnswers, Rc4KeyStream)
{
    const struct {
        const char* key;
        const char* plain;
        const char* encrypted;
    } vectors[] = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
    };
    auto rc4 = CreateLumCipher(QStringLiteral("rc4"));
    // A block size of 0 marks a stream cipher, which is run through Crypt on any number of bytes
    // instead of the ECB calls.
    EXPECT_EQ(rc4->BlockSize(), 0);
    for (const auto& v : vectors) {
        QByteArray key(v.key), data(v.plain);
        // The one object serves all vectors, so Init has to start the key stream from its
        // beginning again; a stream that ran on from the previous message would give other bytes.
        rc4->Init(U8(key), int(key.size() * 8));
        rc4->Crypt(U8(data), size_t(data.size()));
        EXPECT_EQ(data.toHex(), QByteArray(v.encrypted)) << v.key;
    }
}

TEST(CryptoKnownAnswers, Hashes)
{
    const QByteArray million(1000000, 'a');
    // These 56 bytes fill two 64-byte blocks in SHA-1 and SHA-256: with the padding byte and the
    // 8-byte length they come to 65, one more than a single block holds.
    const QByteArray twoBlocks("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
    const struct {
        const char* hash;
        QByteArray message;
        const char* digest;
    } vectors[] = {
        {"sha1", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha1", twoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"sha1", million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"sha256", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"sha256", twoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"sha384", "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {"sha512", "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
         "454d4423643ce80e2a9ac94fa54ca49f"},
        {"md4", "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {"md4", "abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {"md4", "message digest", "d9130a8164549fe818874806e1c7014b"},
        {"md5", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"md5", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"ripemd160", "", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
        {"ripemd160", "abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
        {"ripemd160", "message digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
        {"ripemd128", "", "cdf26213a150dc3ecb610f18f6b38b46"},
        {"ripemd128", "abc", "c14a12199c66e4ba84636b0f69144c77"},
        {"ripemd128", "message digest", "9e327b3d6e523062afc1132d7df9d1b8"},
        {"tiger", "", "3293ac630c13f0245f92bbb1766e16167a4e58492dde73f3"},
        {"tiger", "abc", "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93"},
        {"haval", "", "be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330"},
    };
    for (const auto& v : vectors) {
        auto hash = CreateLumHash(QString::fromLatin1(v.hash));
        // Init starts a new message, Update takes its bytes and Final gives the digest. For the
        // empty messages Update is still called, with a length of 0, and must leave the hash of no
        // data.
        hash->Init();
        hash->Update(v.message.constData(), size_t(v.message.size()));
        const QByteArray digest = hash->Final();
        // Only the first 20 bytes are printed, which keeps the message of a million letters out of
        // a failure report.
        EXPECT_EQ(digest.toHex(), QByteArray(v.digest)) << v.hash << " of " << v.message.left(20).constData();
        EXPECT_EQ(digest.size() * 8, hash->HashSize()) << v.hash;
    }
}

// The two modes with the AES vectors of the modes' own standard.
TEST(CryptoKnownAnswers, Cfb8AndCbcModes)
{
    QByteArray key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    auto aes = CreateLumCipher(QStringLiteral("rijndael"));
    aes->Init(U8(key), 128);

    // 18 bytes are not a whole number of AES blocks; CFB8 works byte by byte, so the output has
    // the same length and needs no padding.
    const QByteArray cfbPlain = Hex("6bc1bee22e409f96e93d7e117393172aae2d");
    const QByteArray cfbCipher = Hex("3b79424c9c0dd436bace9e0ed4586a4f32b9");
    QByteArray iv = Hex("000102030405060708090a0b0c0d0e0f"), data = cfbPlain;
    lumcrypt::Cfb8Crypt(*aes, U8(iv), U8(data), size_t(data.size()), false);
    EXPECT_EQ(data.toHex(), cfbCipher.toHex());
    // The encryption moved the register in iv forward, so decryption must begin from the initial
    // value again.
    iv = Hex("000102030405060708090a0b0c0d0e0f");
    // Split across calls: the shift register runs on.
    lumcrypt::Cfb8Crypt(*aes, U8(iv), U8(data), 5, true);
    // iv is deliberately not reset here: the first call took 5 bytes, and the remaining 13 decrypt
    // correctly only with the register it left behind.
    lumcrypt::Cfb8Crypt(*aes, U8(iv), U8(data) + 5, size_t(data.size() - 5), true);
    EXPECT_EQ(data.toHex(), cfbPlain.toHex());

    const QByteArray cbcPlain = Hex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const QByteArray cbcCipher = Hex(
        "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b273bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    iv = Hex("000102030405060708090a0b0c0d0e0f");
    data = cbcPlain;
    lumcrypt::CbcCrypt(*aes, U8(iv), U8(data), 32, false);
    // The second half must chain from the last cipher block of the first, bytes 16 to 31, which
    // the previous call left in iv. Starting from the initial vector again would spoil the third
    // block.
    lumcrypt::CbcCrypt(*aes, U8(iv), U8(data) + 32, 32, false);
    EXPECT_EQ(data.toHex(), cbcCipher.toHex());
    iv = Hex("000102030405060708090a0b0c0d0e0f");
    // Decrypting all 64 bytes in one call shows that the split used for encryption leaves no trace
    // in the result.
    lumcrypt::CbcCrypt(*aes, U8(iv), U8(data), size_t(data.size()), true);
    EXPECT_EQ(data.toHex(), cbcPlain.toHex());

    // An unpadded tail is the encryption of the last cipher block combined with the bytes.
    QByteArray tail = cbcPlain.left(16 + 5);
    iv = Hex("000102030405060708090a0b0c0d0e0f");
    lumcrypt::CbcCrypt(*aes, U8(iv), U8(tail), size_t(tail.size()), false);
    QByteArray lastBlock = cbcCipher.left(16), stream(16, 0);
    // The cipher block before the tail is encrypted once more, directly and without iv, to get the
    // bytes the tail is combined with. Of these 16 only the first 5 are used.
    aes->EncryptECB(U8(lastBlock), U8(stream), 1);
    QByteArray expected = cbcCipher.left(16);
    // The tail starts at byte 16 of the plain text, so ae 2d 8a 57 1e are XORed with stream[0] to
    // stream[4]. The expected result is 21 bytes long, the same as the input.
    for (int i = 0; i < 5; ++i)
        expected.append(char(cbcPlain[16 + i] ^ stream[i]));
    EXPECT_EQ(tail.toHex(), expected.toHex());
}

// Each cipher undoes itself on many blocks in one call, for every key length the facade
// can hand over, and ECB over several blocks equals block by block.
TEST(CryptoKnownAnswers, EveryCipherRoundTripsAtEveryKeyLength)
{
    const char* names[] = {"blowfish", "cast128", "cast256", "des", "3des", "gost", "ice", "thinice", "ice2",
                           "idea", "rc2", "rc5", "rc6", "rijndael", "serpent", "tea", "twofish"};
    // The fixed seed makes the generator give the same keys and data on each run, so a failure can
    // be repeated.
    std::mt19937 random(7);
    for (const char* name : names) {
        std::unique_ptr<TLumCipher> cipher;
        try {
            cipher = CreateLumCipher(QString::fromLatin1(name));
        } catch (const ELumCryptoError& e) {
            // A name that cannot be created counts as a failure, but the remaining ciphers are
            // still tested.
            ADD_FAILURE() << name << ": " << e.what();
            continue;
        }
        for (int bits : {64, 128, 160, 192, 256}) {
            // Only the upper limit is checked, so a cipher must accept each listed length up to
            // its maximum. One with a maximum of 128 bits runs with 64 and 128.
            if (bits > cipher->MaxKeySize())
                continue;
            SCOPED_TRACE(std::string(name) + " " + std::to_string(bits));
            QByteArray key(bits / 8, 0), data(cipher->BlockBytes() * 5, 0);
            for (auto& c : key)
                c = char(random());
            for (auto& c : data)
                c = char(random());
            cipher->Init(U8(key), bits);
            QByteArray whole = data, single = data;
            cipher->EncryptECB(U8(whole), U8(whole), 5);
            // Each block is encrypted alone at its own offset; with 16-byte blocks, b = 3 works on
            // bytes 48 to 63. A call that chained its blocks or miscounted them would differ from
            // this.
            for (int b = 0; b < 5; ++b)
                cipher->EncryptECB(U8(single) + b * cipher->BlockBytes(), U8(single) + b * cipher->BlockBytes(), 1);
            EXPECT_EQ(whole, single);
            // A cipher that changed nothing would pass both the block comparison and the round
            // trip, so the output must also differ from the input.
            EXPECT_NE(whole, data);
            cipher->DecryptECB(U8(whole), U8(whole), 5);
            EXPECT_EQ(whole, data);
        }
        // Burn drops the key, after which the object must refuse to encrypt until it gets a new
        // one.
        cipher->Burn();
        QByteArray block(cipher->BlockBytes(), 0);
        EXPECT_THROW(cipher->EncryptECB(U8(block), U8(block), 1), ELumCryptoError) << name;
    }
}

}  // namespace
