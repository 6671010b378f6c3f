// Code pages through ICU converters: the settings for the system ANSI and OEM code pages,
// the Windows code page numbers the program stores, conversions that count what they lose
// instead of losing it quietly, and the byte tables of each code page.

#include "platform/CodePages.h"
#include "platform/CodePageBytes.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

std::atomic<int> g_ansiCodePage{1250};
constexpr int kOemCodePage = 852;

struct CodePageEntry {
    int codePage;
    const char* name;  // an ICU alias that is also the usual charset label
};

// The Windows code pages the program may meet in stored settings and font character
// sets. Numbers are looked up here only: ICU's own "cpNNNN" aliases do not follow the
// Windows numbering everywhere (its "cp1200" is big-endian UTF-16).
constexpr CodePageEntry kCodePages[] = {
    {37, "IBM037"},          {437, "IBM437"},          {500, "IBM500"},
    {720, "ibm-720"},        {737, "ibm-737"},         {775, "IBM775"},
    {850, "IBM850"},         {852, "IBM852"},          {855, "IBM855"},
    {857, "IBM857"},         {858, "IBM00858"},        {860, "IBM860"},
    {861, "IBM861"},         {862, "IBM862"},          {863, "IBM863"},
    {864, "IBM864"},         {865, "IBM865"},          {866, "IBM866"},
    {869, "IBM869"},         {874, "windows-874"},     {875, "ibm-875"},
    {932, "windows-932"},    {936, "windows-936"},     {949, "windows-949"},
    {950, "windows-950"},    {1026, "IBM1026"},        {1047, "IBM1047"},
    {1140, "IBM01140"},      {1141, "IBM01141"},       {1142, "IBM01142"},
    {1143, "IBM01143"},      {1144, "IBM01144"},       {1145, "IBM01145"},
    {1146, "IBM01146"},      {1147, "IBM01147"},       {1148, "IBM01148"},
    {1149, "IBM01149"},      {1250, "windows-1250"},   {1251, "windows-1251"},
    {1252, "windows-1252"},  {1253, "windows-1253"},   {1254, "windows-1254"},
    {1255, "windows-1255"},  {1256, "windows-1256"},   {1257, "windows-1257"},
    {1258, "windows-1258"},  {10000, "macintosh"},     {10006, "x-mac-greek"},
    {10007, "x-mac-cyrillic"}, {10029, "x-mac-centraleurroman"}, {10081, "x-mac-turkish"},
    {20127, "US-ASCII"},     {20866, "KOI8-R"},        {21866, "KOI8-U"},
    {28591, "ISO-8859-1"},   {28592, "ISO-8859-2"},    {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},   {28595, "ISO-8859-5"},    {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},   {28598, "ISO-8859-8"},    {28599, "ISO-8859-9"},
    {28603, "ISO-8859-13"},  {28605, "ISO-8859-15"},   {50220, "ISO-2022-JP"},
    {51932, "EUC-JP"},       {51949, "EUC-KR"},        {54936, "GB18030"},
    {65001, "UTF-8"},
};

const char* FindCodePageName(int codePage)
{
    for (const CodePageEntry& e : kCodePages)
        if (e.codePage == codePage)
            return e.name;
    return nullptr;
}

[[noreturn]] void ThrowUnknown(int codePage)
{
    throw ECodePageError(QStringLiteral("Unknown code page %1").arg(codePage));
}

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

struct LossCounter {
    int count = 0;
};

// Counts every sequence the converter cannot map, then substitutes as ICU would.
void CountingToUnicode(const void* context, UConverterToUnicodeArgs* args, const char* units, int32_t length,
                       UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason <= UCNV_IRREGULAR)
        ++static_cast<LossCounter*>(const_cast<void*>(context))->count;
    UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, reason, err);
}

void CountingFromUnicode(const void* context, UConverterFromUnicodeArgs* args, const UChar* units, int32_t length,
                         UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason <= UCNV_IRREGULAR)
        ++static_cast<LossCounter*>(const_cast<void*>(context))->count;
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, codePoint, reason, err);
}

// A converter for a resolved code page number; ECodePageError when there is none.
ConverterPtr OpenConverter(int resolved)
{
    const char* name = FindCodePageName(resolved);
    if (!name)
        ThrowUnknown(resolved);
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open(name, &err));
    if (U_FAILURE(err) || !conv)
        ThrowUnknown(resolved);
    // Best-fit mappings (Polish letters to plain ones) would lose text without a word.
    ucnv_setFallback(conv.get(), false);
    if (resolved != CP_UTF8) {
        // The default character of the Windows code pages, where ICU would write SUB.
        static const UChar question[] = {u'?'};
        UErrorCode subErr = U_ZERO_ERROR;
        ucnv_setSubstString(conv.get(), question, 1, &subErr);
    }
    return conv;
}

[[noreturn]] void ThrowConversion(const char* direction, int codePage, UErrorCode err)
{
    throw Exception(QStringLiteral("Cannot convert %1 code page %2: %3")
                        .arg(QLatin1String(direction))
                        .arg(ResolveCodePage(codePage))
                        .arg(QString::fromLatin1(u_errorName(err))));
}

// The streaming calls take pointers, so texts of any size convert in one pass; the
// output grows when the estimate falls short.
QString ToUnicode(int codePage, const QByteArray& bytes, bool* lossy)
{
    if (lossy)
        *lossy = false;
    ConverterPtr conv = OpenConverter(ResolveCodePage(codePage));
    if (bytes.isEmpty())
        return {};
    LossCounter counter;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv.get(), CountingToUnicode, &counter, nullptr, nullptr, &err);
    QString out(bytes.size() + 16, Qt::Uninitialized);
    const char* source = bytes.constData();
    const char* sourceLimit = source + bytes.size();
    qsizetype used = 0;
    for (;;) {
        UChar* begin = reinterpret_cast<UChar*>(out.data());
        UChar* target = begin + used;
        err = U_ZERO_ERROR;
        ucnv_toUnicode(conv.get(), &target, begin + out.size(), &source, sourceLimit, nullptr, true, &err);
        used = target - begin;
        if (err != U_BUFFER_OVERFLOW_ERROR)
            break;
        out.resize(out.size() + out.size() / 2 + 16);
    }
    if (U_FAILURE(err))
        ThrowConversion("from", codePage, err);
    out.truncate(used);
    if (lossy)
        *lossy = counter.count > 0;
    return out;
}

QByteArray FromUnicode(int codePage, QStringView text, int* lostChars)
{
    if (lostChars)
        *lostChars = 0;
    ConverterPtr conv = OpenConverter(ResolveCodePage(codePage));
    if (text.isEmpty())
        return {};
    LossCounter counter;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setFromUCallBack(conv.get(), CountingFromUnicode, &counter, nullptr, nullptr, &err);
    // Most text stays near one byte per character even in multi-byte codings.
    const qsizetype estimate = ucnv_getMaxCharSize(conv.get()) == 1 ? text.size() : text.size() + text.size() / 2;
    QByteArray out(estimate + 16, Qt::Uninitialized);
    const UChar* source = reinterpret_cast<const UChar*>(text.utf16());
    const UChar* sourceLimit = source + text.size();
    qsizetype used = 0;
    for (;;) {
        char* begin = out.data();
        char* target = begin + used;
        err = U_ZERO_ERROR;
        ucnv_fromUnicode(conv.get(), &target, begin + out.size(), &source, sourceLimit, nullptr, true, &err);
        used = target - begin;
        if (err != U_BUFFER_OVERFLOW_ERROR)
            break;
        out.resize(out.size() + out.size() / 2 + 16);
    }
    if (U_FAILURE(err))
        ThrowConversion("to", codePage, err);
    out.truncate(used);
    if (lostChars)
        *lostChars = counter.count;
    return out;
}

// The one-for-one upper case of a character; itself when that would take another
// number of UTF-16 units (the engine's case routines map alike).
QChar SimpleUpperCase(QChar c)
{
    const UChar32 up = u_toupper(c.unicode());
    return U16_LENGTH(up) == 1 ? QChar(char16_t(up)) : c;
}

// Per code page: what each single byte means, kept for the life of the program so the
// byte tests cost a table look-up.
struct ByteTableCache {
    std::mutex mutex;
    std::map<int, std::unique_ptr<const CodePageBytes>> tables;
};

ByteTableCache& Cache()
{
    static ByteTableCache cache;
    return cache;
}

std::unique_ptr<const CodePageBytes> BuildBytes(int resolved)
{
    auto t = std::make_unique<CodePageBytes>();
    t->codePage = resolved;
    ConverterPtr conv = OpenConverter(resolved);
    t->multiByte = ucnv_getMaxCharSize(conv.get()) > 1;
    if (t->multiByte && ucnv_getType(conv.get()) != UCNV_UTF8) {
        UBool starters[256] = {};
        UErrorCode err = U_ZERO_ERROR;
        ucnv_getStarters(conv.get(), starters, &err);
        if (U_SUCCESS(err))
            for (int b = 0; b < 256; ++b)
                t->lead[b] = starters[b];
    }
    for (int b = 0; b < 256; ++b) {
        t->upper[b] = quint8(b);
        if (t->lead[b])
            continue;
        bool lossy = false;
        const QString s = ToUnicode(resolved, QByteArray(1, char(b)), &lossy);
        if (lossy || s.size() != 1)
            continue;
        t->valid[b] = true;
        t->wide[b] = s.at(0).unicode();
        const QChar up = SimpleUpperCase(s.at(0));
        if (up != s.at(0)) {
            int lost = 0;
            const QByteArray back = FromUnicode(resolved, QStringView(&up, 1), &lost);
            if (lost == 0 && back.size() == 1)
                t->upper[b] = quint8(back.at(0));
        }
    }
    return t;
}

}  // namespace

const CodePageBytes& BytesOfCodePage(int codePage)
{
    const int resolved = ResolveCodePage(codePage);
    ByteTableCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    auto it = cache.tables.find(resolved);
    if (it == cache.tables.end())
        it = cache.tables.emplace(resolved, BuildBytes(resolved)).first;
    return *it->second;
}

const CodePageBytes& AnsiBytes()
{
    // The setting changes seldom; remember the last table so a byte test takes no lock.
    static std::atomic<const CodePageBytes*> last{nullptr};
    const CodePageBytes* t = last.load(std::memory_order_acquire);
    if (t && t->codePage == AnsiCodePage())
        return *t;
    t = &BytesOfCodePage(CP_ACP);
    last.store(t, std::memory_order_release);
    return *t;
}

int ResolveCodePage(int CodePage)
{
    if (CodePage == CP_ACP)
        return AnsiCodePage();
    if (CodePage == CP_OEMCP)
        return kOemCodePage;
    return CodePage;
}

int AnsiCodePage()
{
    return g_ansiCodePage.load(std::memory_order_relaxed);
}

void SetAnsiCodePage(int CodePage)
{
    if (CodePage == CP_ACP || CodePage == CP_OEMCP || !IsKnownCodePage(CodePage))
        ThrowUnknown(CodePage);
    g_ansiCodePage.store(CodePage, std::memory_order_relaxed);
}

int OemCodePage()
{
    return kOemCodePage;
}

bool IsKnownCodePage(int CodePage)
{
    try {
        OpenConverter(ResolveCodePage(CodePage));
        return true;
    } catch (const ECodePageError&) {
        return false;
    }
}

QString CodePageName(int CodePage)
{
    const int resolved = ResolveCodePage(CodePage);
    const char* name = FindCodePageName(resolved);
    if (!name)
        ThrowUnknown(resolved);
    return QString::fromLatin1(name);
}

int CharsetToCodePage(int Charset)
{
    switch (Charset) {
    case 0: return 1252;     // ANSI_CHARSET
    case 1: return CP_ACP;   // DEFAULT_CHARSET
    case 77: return 10000;   // MAC_CHARSET
    case 128: return 932;    // SHIFTJIS_CHARSET
    case 129: return 949;    // HANGEUL_CHARSET
    case 134: return 936;    // GB2312_CHARSET
    case 136: return 950;    // CHINESEBIG5_CHARSET
    case 161: return 1253;   // GREEK_CHARSET
    case 162: return 1254;   // TURKISH_CHARSET
    case 163: return 1258;   // VIETNAMESE_CHARSET
    case 177: return 1255;   // HEBREW_CHARSET
    case 178: return 1256;   // ARABIC_CHARSET
    case 186: return 1257;   // BALTIC_CHARSET
    case 204: return 1251;   // RUSSIAN_CHARSET
    case 222: return 874;    // THAI_CHARSET
    case 238: return 1250;   // EASTEUROPE_CHARSET
    case 255: return CP_OEMCP;  // OEM_CHARSET
    default: return 0;       // SYMBOL_CHARSET, JOHAB_CHARSET and unknown sets
    }
}

QString AnsiToUnicodeByCharset(const QByteArray& S, int CharSet, int CodePage, bool* Lossy)
{
    return AnsiToUnicodeCP(S, CodePage != 0 ? CodePage : CharsetToCodePage(CharSet), Lossy);
}

QByteArray UnicodeToAnsiByCharset(QStringView S, int CharSet, int CodePage, int* LostChars)
{
    return UnicodeToAnsiCP(S, CodePage != 0 ? CodePage : CharsetToCodePage(CharSet), LostChars);
}

QString AnsiToUnicodeCP(const QByteArray& S, int CodePage, bool* Lossy)
{
    return ToUnicode(CodePage, S, Lossy);
}

QByteArray UnicodeToAnsiCP(QStringView S, int CodePage, int* LostChars)
{
    return FromUnicode(CodePage, S, LostChars);
}

QString Utf8ToUnicode(const QByteArray& S, bool* Lossy)
{
    return ToUnicode(CP_UTF8, S, Lossy);
}

QByteArray UnicodeToUtf8(QStringView S, int* LostChars)
{
    return FromUnicode(CP_UTF8, S, LostChars);
}

bool IsMultiByteCodePage(int CodePage)
{
    return BytesOfCodePage(CodePage).multiByte;
}

int GetDBCSCharKind(const QByteArray& S, int Pos, int CodePage)
{
    if (S.isEmpty() || Pos < 1 || Pos > S.size())
        return 0;
    const CodePageBytes& t = BytesOfCodePage(CodePage);
    auto isLead = [&](int index1) { return t.lead[quint8(S.at(index1 - 1))]; };
    int run = 0;
    if (Pos > 1)
        for (int i = Pos - 1; i >= 1 && isLead(i); --i)
            ++run;
    if (run % 2 == 1)
        return 2;
    return isLead(Pos) ? 1 : 0;
}

// ---- code pages by name ----

std::vector<int> KnownCodePages()
{
    std::vector<int> out;
    for (const CodePageEntry& e : kCodePages)
        out.push_back(e.codePage);
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// ICU's own name of the converter a label opens ("ibm-5346_P100-1998" for windows-1250), so
// that any alias of a code page finds it. Empty when ICU knows no such converter.
std::string ConverterIdOf(const char* label)
{
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open(label, &err));
    if (U_FAILURE(err) || !conv)
        return {};
    const char* name = ucnv_getName(conv.get(), &err);
    return U_SUCCESS(err) && name ? std::string(name) : std::string();
}

}  // namespace

int CodePageOfCharsetName(const QByteArray& Name)
{
    if (Name.trimmed().isEmpty())
        return 0;
    static const std::map<std::string, int> byConverter = [] {
        std::map<std::string, int> m;
        for (const CodePageEntry& e : kCodePages) {
            const std::string id = ConverterIdOf(e.name);
            if (!id.empty())
                m.emplace(id, e.codePage);  // the first number keeps a converter two share
        }
        return m;
    }();
    const std::string id = ConverterIdOf(Name.trimmed().constData());
    if (id.empty())
        return 0;
    const auto it = byConverter.find(id);
    return it == byConverter.end() ? 0 : it->second;
}
