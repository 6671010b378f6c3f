#pragma once
// Shared by the coding-detection tests: byte lists, the sample texts and the shipped sets.

#include "document/encoding/CharacterSets.h"
#include "platform/CodePages.h"

#include <QFile>
#include <QString>
#include <initializer_list>

namespace encoding_tests {

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// A sample text of tests/data ("polish", "czech", "russian", "german").
inline QString SampleText(const char* name)
{
    QFile file(QStringLiteral(TALDRIX_ENCODING_TESTS "/data/%1.txt").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The text's bytes in a code page; empty when it cannot hold every character.
inline QByteArray InCodePage(const QString& text, int codePage)
{
    int lost = 0;
    const QByteArray bytes = UnicodeToAnsiCP(text, codePage, &lost);
    return lost == 0 ? bytes : QByteArray();
}

inline const TCharsetList& ShippedCharsets()
{
    static const TCharsetList list = [] {
        TCharsetList l;
        l.WczytajKodowaniaZnakow(QStringLiteral(TALDRIX_SOURCE_DIR "/data/charset"));
        return l;
    }();
    return list;
}

}  // namespace encoding_tests
