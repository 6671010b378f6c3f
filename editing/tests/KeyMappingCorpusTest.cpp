// The fuzzer's inputs replayed in every test run, so a fault once found stays found.

#include "editing/fuzz/KeyMappingTextCheck.h"

#include <QDir>
#include <QFile>

TEST(KeyMappingText, FuzzCorpusKeepsItsRules)
{
    const QDir corpus(QStringLiteral(EDITING_FUZZ_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(KeyMappingTextCheck::Check(QByteArray()), QString());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(KeyMappingTextCheck::Check(file.readAll()), QString()) << name.toStdString();
    }
}
