#include "workspace/CompiledHelpScheme.h"

#include "platform/WebEngineView.h"
#include "workspace/CompiledHelpAddress.h"
#include "workspace/CompiledHelpFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

// Not a QByteArray: the scheme is registered from initialisers of other files, which may
// run before this file's.
constexpr char kScheme[] = "mk";

class CompiledHelpSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* Job) override
    {
        const std::optional<CompiledHelpPage> address = ParseCompiledHelpAddress(Job->requestUrl());
        if (!address) {
            Job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        // Only help files are opened: the address is text a page could have made up.
        const std::unique_ptr<CompiledHelpFile> file =
            IsCompiledHelpFile(address->file) ? CompiledHelpFile::Open(address->file) : nullptr;
        if (!file) {
            Job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        QString page = address->page;
        if (page == QStringLiteral("/"))
            page = file->DefaultTopic();
        // A page named without its leading "/" (as the openers' links do) is shown under
        // its full name, or its links to pages beside it would step outside the file.
        if (!address->rooted && !page.isEmpty()) {
            QUrl full = CompiledHelpUrl(address->file, page);
            full.setQuery(Job->requestUrl().query());
            Job->redirect(full);
            return;
        }
        const std::optional<QByteArray> bytes = page.isEmpty() ? std::nullopt : file->Read(page);
        if (!bytes) {
            Job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* body = new QBuffer(Job);
        body->setData(*bytes);
        Job->reply(MimeTypeOf(page), body);
    }

private:
    static QByteArray MimeTypeOf(const QString& Page)
    {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(Page, QMimeDatabase::MatchExtension);
        // A page without a known extension is shown as text, never handed on as a download.
        if (type.isDefault())
            return QByteArrayLiteral("text/plain");
        return type.name().toLatin1();
    }
};

}  // namespace

void RegisterCompiledHelpScheme()
{
    QWebEngineUrlScheme scheme(kScheme);
    // Pages inside a file link to each other by relative names, which only a path-like
    // scheme resolves. Local: pages from the web cannot reach a user's help files. A help
    // page is trusted as a local page is (it may load local pages, its own file's among
    // them), or its links to the next page would be blocked.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void InstallCompiledHelpScheme()
{
    static QPointer<CompiledHelpSchemeHandler> handler;
    if (!handler)
        handler = new CompiledHelpSchemeHandler(QCoreApplication::instance());
    AddWebEngineSchemeHandler(kScheme, handler);
}
