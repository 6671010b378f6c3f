// Replays a fuzzer's committed corpus through its entry point, so inputs that once found a
// fault stay covered by the ordinary suite. The test target names the corpus folder and the
// suite, and links the one fuzzer whose entry point this calls.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(TALDRIX_FUZZ_SUITE, CorpusReplaysWithoutFaults)
{
    const QDir corpus(QStringLiteral(TALDRIX_FUZZ_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
}
