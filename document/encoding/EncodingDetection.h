#pragma once
// How a document's bytes are read when loading: the byte-order mark decides; without one,
// UTF-8 when the bytes are UTF-8, else 8-bit text in a code page picked from the bytes — by
// the first character set whose characteristic bytes occur in a file that reads as text in
// its code page, else by a Polish letter of Windows-1250, else by a statistical guess. The
// text store calls it as its OnCheckTextCoding hook; the character sets and the lock belong
// to the main window.

#include "engine/ecMemoStrings.h"

#include <optional>

class TCharsetList;
struct TKodowanie;
class TStream;

// The Windows-1250 code page chosen by a Polish letter with diacritics.
constexpr int PolishCodePage = 1250;

// The detection on `Sender`'s load of `Stream`. Sets TextCoding (in and out), the store's
// SkipSignature and possibly its CodePage, and leaves the stream after the byte-order mark,
// or at its start without one. With LockChangeCodePage the code page stays as it is (the
// user has just chosen it). Holds one copy of the file at most, and only when it has no mark
// and is not UTF-8. Stream errors propagate.
void DetectEncoding(const TCharsetList& Charsets, bool LockChangeCodePage, TSyntMemoStrings* Sender,
                    TStream& Stream, TTextCoding& TextCoding);

// The character set an unmarked, non-UTF-8 file is taken to be in: the first, in list order,
// whose characteristic bytes occur in it and in whose code page the bytes are plausible text
// (a set whose code page cannot be judged only when no other set's bytes occur); or null.
const TKodowanie* ChooseCharset(const TCharsetList& Charsets, const QByteArray& Bytes);

// The code page the bytes of an unmarked, non-UTF-8 file are read in: the character sets,
// then the Polish letters, then the guess; none leaves the store's code page as it is.
std::optional<int> ChooseCodePage(const TCharsetList& Charsets, const QByteArray& Bytes);

// What a document window does with its text store when it is made: the detection becomes
// the store's coding check, and a new document is written without a byte-order mark.
void InstallDetectEncoding(TSyntMemoStrings& Lines, TCheckTextCodingEvent Detect);
