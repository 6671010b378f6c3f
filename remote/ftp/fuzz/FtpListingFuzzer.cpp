// Arbitrary bytes as one listing line, as the rows of a file list and as a document URL. A
// line that parses must give a name fit to use; a row shows that name; the rows of a whole
// listing come folders first, in name order; a URL that decodes must write back, when the
// writer takes it, to a URL that decodes to the same parts (the password aside, which is
// never written).

#include "remote/ftp/FtpListItems.h"
#include "remote/ftp/FtpListing.h"
#include "remote/ftp/FtpNames.h"
#include "storage/FtpUrl.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    TftpInfo entry;
    if (ParseListLine(text, entry, QDate(2024, 6, 15))) {
        Check(IsSafeRemoteName(entry.name));
        Check(!entry.size || *entry.size >= 0);
        TftpInfo again;
        Check(ParseListLine(text, again, QDate(2024, 6, 15)) && again.name == entry.name);
    }

    if (const std::optional<FtpListItem> item = MakeFtpListItem(text, QDate(2024, 6, 15))) {
        Check(item->texts[FtpListItem::Name] == item->info.name && IsSafeRemoteName(item->info.name));
        Check(!item->info.name.startsWith(QLatin1Char('.')) && item->line == text);
        Check(!item->texts[FtpListItem::Size].isEmpty());
    }
    const std::vector<FtpListItem> rows = MakeFtpListItems(text.split(QLatin1Char('\n')), QDate(2024, 6, 15));
    for (size_t i = 1; i < rows.size(); ++i)
        Check(CompareRemoteItems(rows[i - 1].info, rows[i].info) <= 0);

    if (const std::optional<FtpUrl> url = URLDecode(text)) {
        Check(url->port >= 1 && url->port <= 65535);
        if (const std::optional<QString> written = WriteFtpUrl(*url)) {
            FtpUrl expected = *url;
            expected.password.clear();
            const std::optional<FtpUrl> back = URLDecode(*written);
            Check(back && *back == expected);
        }
        // The name a remote document is kept under reads back as the same place, without
        // any password.
        FtpUrl expected = *url;
        expected.password.clear();
        const std::optional<FtpUrl> kept = URLDecode(FtpUrlWithoutPassword(text));
        Check(kept && *kept == expected);
    }
    return 0;
}
