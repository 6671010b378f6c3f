#pragma once
// What must hold for any bytes read as a multi-replace set file: a file that reads writes
// out in a form that reads back to the same text, and every group of it transforms a
// short text to an end (a stop with its message counts as an end). The fuzzer stops on
// the first fault; the corpus replay test reports it.

#include "editing/search/ecMultiReplace.h"
#include "engine/ecLoadable.h"

#include <QBuffer>

namespace MultiReplaceSetCheck {

inline bool Read(TecMultiReplace& set, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        LoadComponentFromStream(&set, buffer, {});
    } catch (const Exception&) {
        return false;
    }
    return true;
}

inline QByteArray Write(const TecMultiReplace& set)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveComponentToStream(&set, buffer);
    return buffer.data();
}

// Empty when every rule holds, else what broke.
inline QString Check(const QByteArray& input)
{
    TecMultiReplace set;
    if (!Read(set, input))
        return {};
    const QByteArray saved = Write(set);
    TecMultiReplace back;
    if (!Read(back, saved))
        return QStringLiteral("a written set does not read back");
    if (Write(back) != saved)
        return QStringLiteral("a written set reads back different");

    const QString sample = QStringLiteral("Ala ma \"kota\" & <b>psa</b>.  \r\n\tżółw  \r\nkoniec");
    for (int i = 0; i < set.Items()->Count(); ++i) {
        QString text = sample;
        try {
            set.Items()->Items(i)->Transform(text);
        } catch (const EMultiReplaceStopped& e) {
            if (text != sample)
                return QStringLiteral("group %1 stopped and still changed the text").arg(i);
            if (e.Message().isEmpty())
                return QStringLiteral("group %1 stopped without a message").arg(i);
        }
    }
    return {};
}

}  // namespace MultiReplaceSetCheck
