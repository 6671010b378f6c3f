// Every input the compile fuzzer keeps in its corpus, replayed: they are the texts that once
// reached new paths of the lexer, parser and binder.

#include "scripting/pascal/fuzz/PascalCompileInput.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(PascalParse, FuzzCorpusCompilesWithoutFault)
{
    const QDir corpus(QStringLiteral(TALDRIX_PASCAL_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        SCOPED_TRACE(name.toStdString());
        PascalCompileOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    }
}
