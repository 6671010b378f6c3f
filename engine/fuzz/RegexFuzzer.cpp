// Feeds arbitrary bytes to the regular-expression compiler and matcher: the first byte
// picks the modifiers, the input up to the first zero code unit is the expression and the
// rest the subject. Every compile error must be an ERegExprError, and every match must
// end (within its budget) without touching memory outside the subject.

#include "engine/ecZRegExpr.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const quint16 mods = data[0] & 0x3F;
    const QString all = QString::fromUtf16(reinterpret_cast<const char16_t*>(data + 1), qsizetype((size - 1) / 2));
    const qsizetype split = all.indexOf(QChar(0));
    const QString pattern = split < 0 ? all : all.left(split);
    const QString subject = split < 0 ? QString() : all.mid(split + 1);

    TecRegExpr re;
    re.SetModifierMask(mods);
    re.SetStepLimit(5000);  // keeps each run short; running out of it is tested too
    try {
        re.Compile(pattern);
    } catch (const ERegExprError&) {
        return 0;
    }
    re.SetExpression(pattern);
    const int positions = int(std::min<qsizetype>(subject.size() + 1, 64));
    for (int pos = 1; pos <= positions; ++pos) {
        int p = pos;
        if (re.Match(subject, p)) {
            if (p < pos || p > subject.size() + 1)
                __builtin_trap();
            (void)re.Substitute(subject, u"\\0\\1\\9");
        }
        p = pos;
        if (re.Match(subject, p, true) && (p < 1 || p > pos))
            __builtin_trap();
    }
    return 0;
}
