// An update answer's bytes read as lines, commands and fields; every address and path in it
// checked, and its notices walked with yes and no answers in turn. Whatever the bytes: the
// walk ends, no notice stays before the first pending download, nothing accepted is other
// than https, and a path that is accepted stays inside the update folder.

#include "app/update/UpdateAnswer.h"
#include "app/update/UpdateNotices.h"
#include "app/update/UpdateSecurity.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Answers final : UpdateNoticeActions {
    int asked = 0;
    int quits = 0;
    void ShowPlain(const QString&) override {}
    bool AskInstall(const QString& Html, const QString&) override
    {
        // The service's text is text: its only mark-up is the line breaks made of "$".
        QString text = Html;
        if (text.remove(QLatin1String("<br>")).contains(u'<'))
            std::abort();
        return ++asked % 2 == 0;
    }
    void Install(const QUrl& Url, const QString& Sha256) override
    {
        if (Url.scheme() != QLatin1String("https") || !IsSha256Text(Sha256))
            std::abort();
    }
    bool AskOpen(const QString&, const QString&) override { return ++asked % 2 == 0; }
    void OpenAddress(const QUrl& Url) override
    {
        if (Url.scheme() != QLatin1String("https"))
            std::abort();
    }
    void ShowPage(const QStringList& Fields) override
    {
        if (Fields.isEmpty())
            std::abort();
    }
    void Quit() override { ++quits; }
};

bool IsNotice(const QString& Line)
{
    const QString command = ParseUpdateLine(Line).Command;
    return command == QLatin1String("show") || command == QLatin1String("showie") || command == QLatin1String("terminate");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString folder = dir.path() + QStringLiteral("/update");
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QStringList> lines = DecodeUpdateLines(bytes);
    if (!lines)
        return 0;
    if (DecodeUpdateLines(EncodeUpdateLines(*lines)) != lines)
        std::abort();
    for (const QString& line : *lines) {
        const UpdateLine parsed = ParseUpdateLine(line);
        if (parsed.Command != parsed.Command.trimmed().toLower())
            std::abort();
        const QStringList fields = SplitUpdateFields(parsed.Argument);
        const QUrl url = HttpsUpdateUrl(fields.value(0));
        if (url.isValid() && url.scheme() != QLatin1String("https"))
            std::abort();
        const QString path = ConfinedUpdatePath(folder, fields.value(1));
        if (!path.isEmpty() && (!path.startsWith(folder + u'/') || path.contains(QLatin1String("/../")) ||
                                path.endsWith(QLatin1String("/.."))))
            std::abort();
    }
    UpdateAnswerFile file(dir.filePath(QStringLiteral("update200.res")));
    if (!file.Write(*lines))
        return 0;
    Answers answers;
    const bool goOn = RunUpdateNotices(file, answers);
    const QStringList left = file.Read().value_or(QStringList());
    for (const QString& line : left) {
        if (ParseUpdateLine(line).Command == QLatin1String("get"))
            break;
        // A notice may stay only when the walk ended early at an accepted offer or a quit.
        if (IsNotice(line) && goOn)
            std::abort();
    }
    if (answers.quits > 1)
        std::abort();
    return 0;
}
