/*
 * Builds display rows from listing lines: ParseListLine reads a line, its fields become the column
 * texts, and the finished rows are put in order through a separate list of small sort keys. Lines
 * that give no row are skipped, so the result can be shorter than the input.
 */
#include "remote/ftp/FtpListItems.h"

#include "platform/AsciiText.h"
#include "storage/LumInlineUtils.h"

#include <algorithm>

std::optional<FtpListItem> MakeFtpListItem(const QString& line, const QDate& today)
{
    FtpListItem item;
    if (!ParseListLine(line, item.info, today) || item.info.name.isEmpty() || item.info.name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    const TftpInfo& e = item.info;
    item.line = line;
    item.texts[FtpListItem::Name] = e.name;
    item.texts[FtpListItem::Permission] = e.permission;
    item.texts[FtpListItem::Owner] = e.owner;
    item.texts[FtpListItem::Group] = e.group;
    item.texts[FtpListItem::Size] = FormatFileSize(e.size.value_or(0));
    // A day that does not exist, such as Feb 31 2024, leaves dt invalid and shows as
    // "2024-Feb-31".
    item.texts[FtpListItem::Date] = e.dt.isValid()
                                        ? e.dt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                        : e.timeoryear + QLatin1Char('-') + e.month + QLatin1Char('-') + e.day;
    return item;
}

std::vector<FtpListItem> MakeFtpListItems(const QStringList& lines, const QDate& today)
{
    std::vector<FtpListItem> items;
    items.reserve(size_t(lines.size()));
    for (const QString& line : lines)
        if (std::optional<FtpListItem> item = MakeFtpListItem(line, today))
            items.push_back(std::move(*item));
    // The order of CompareRemoteItems, with each name folded once instead of at every
    // comparison: a listing of tens of thousands of entries sorts in a blink.
    struct Key {
        bool file;
        QString name;
        size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        keys.push_back({!items[i].info.isdir, AsciiLowerCase(items[i].info.name), i});
    // A folder has file = false, so with a folder as a and a file as b the answer is true and the
    // folder goes first. Names that differ only in case compare equal, and the stable sort keeps
    // them in the server's order.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.file != b.file ? b.file : a.name < b.name;
    });
    std::vector<FtpListItem> sorted;
    sorted.reserve(items.size());
    // Each index occurs once among the keys, so no row is moved from twice.
    for (const Key& key : keys)
        sorted.push_back(std::move(items[key.index]));
    return sorted;
}
