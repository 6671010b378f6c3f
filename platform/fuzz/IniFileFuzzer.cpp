// Reads arbitrary bytes as an INI file. Saving what was read must give the same bytes;
// a key written into it must read back, and every other section must read as before.

#include "platform/IniFile.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TMemIniFile ini;
    ini.LoadFromBytes(bytes);
    if (ini.SaveToBytes() != bytes)
        Fail("a file read and saved unchanged lost bytes");

    const QString section = QStringLiteral("Fuzz");
    std::vector<std::pair<QString, std::vector<TIniValue>>> before;
    for (const QString& s : ini.ReadSections())
        if (s.compare(section, Qt::CaseInsensitive) != 0)
            before.emplace_back(s, ini.ReadSectionValues(s));

    const QString value = QStringLiteral("zażółć ;=[x] \"q\"");
    ini.WriteString(section, QStringLiteral("Key"), value);
    TMemIniFile back;
    back.LoadFromBytes(ini.SaveToBytes());
    if (back.ReadString(section, QStringLiteral("key"), QString()) != value)
        Fail("a written key does not read back");
    for (const auto& [name, values] : before)
        if (back.ReadSectionValues(name) != values)
            Fail("writing one key changed another section");
    return 0;
}
