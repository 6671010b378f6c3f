#pragma once
// The last resort of the detection: a statistical guess of the code page of bytes that are
// not UTF-8 and hold nothing a character set or a Polish letter gives away. The guesser
// names a charset; only one that maps to an 8-bit or ANSI multi-byte code page the
// converters handle is taken.

#include <QByteArray>
#include <optional>

// The code page of the guesser's answer for Bytes; none when it has no answer or its answer
// is refused.
std::optional<int> GuessCodePage(const QByteArray& Bytes);

// The code page for one of the guesser's charset names. Refused (none): UTF-8, UTF-16 and
// UTF-32 in any form (they are no code page a byte-wise reading can use), the stateful
// ISO-2022 and HZ codings, plain ASCII (the bytes were not), and names no converter has.
std::optional<int> CodePageOfDetectorAnswer(const QByteArray& Name);
