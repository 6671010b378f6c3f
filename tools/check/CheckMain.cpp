// taldrix-check [--php PROGRAM] [--no-html] LANGUAGE FILE
// One background syntax check of a UTF-8 file as a document window starts it: the text is
// copied, checked on the checker's own thread and the findings printed as "LINE: MESSAGE"
// once it reports its end. LANGUAGE is "php", "html" or "xml"; --php names the PHP
// interpreter the document's variant uses (default: php on PATH), --no-html switches the
// HTML checker off. Exit code 0 after a check, 1 when none could start.

#include "document/PlainTextView.h"
#include "document/run/WariantyConfigFile.h"
#include "document/run/XParser.h"
#include "engine/ecMemoStrings.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "storage/database/LumConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Only the settings store is asked for; messages go to the error stream.
class ToolServices : public AppServices {
public:
    explicit ToolServices(TLumConfig* config) : FConfig(config) {}
    void MyShowMessage(const QString& body, const QString&, int) override { Print(body); }
    void ShowMessageError(const QString& body, const QString&) override { Print(body); }
    int MyMessageBox(const QString& text, const QString&, int, const QString&, bool, bool) override
    {
        Print(text);
        return mrCancel;
    }
    void RunCommand(const QString&) override {}
    void RegisterCreateWindow(QWidget*) override {}
    void DefaultFormKeyDown(QWidget*, QKeyEvent*) override {}
    SettingsStore* Config() override { return FConfig; }

private:
    static void Print(const QString& text) { std::fprintf(stderr, "taldrix-check: %s\n", qPrintable(text)); }
    TLumConfig* FConfig;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    bool html = true;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--php") && !args.isEmpty())
            php = args.takeFirst();
        else if (option == QLatin1String("--no-html"))
            html = false;
    }
    if (args.size() != 2) {
        std::fputs("usage: taldrix-check [--php PROGRAM] [--no-html] LANGUAGE FILE\n", stderr);
        return 1;
    }
    QTemporaryDir work;
    AppFolders folders;
    folders.dataFolder = work.path() + u'/';
    folders.tempFolder = work.path() + u'/';
    SetFolders(folders);
    QDir().mkpath(work.filePath(QStringLiteral("data/sfiles")));
    QFile variants(TWariantyConfigFile::FilePath());
    if (!variants.open(QIODevice::WriteOnly))
        return 1;
    variants.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sfiles><file lexername=\"php|html\">"
                   "<compiler name=\"lint\"><field name=\"compiler\" value=\""
                   + php.toHtmlEscaped().toUtf8() + "\"/></compiler></file></sfiles>\n");
    variants.close();
    TLumConfig config(work.filePath(QStringLiteral("config.db")), false);
    config.SetValueBool(QStringLiteral("Automat"), QStringLiteral("DynSyntaxHTML"), html);
    ToolServices services(&config);
    RegisterAppServices(&services);

    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "taldrix-check: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    PlainTextView view;
    view.key = args[0];
    view.file = QFileInfo(args[1]).absoluteFilePath();
    view.text.TextCoding = tcUTF8;
    view.text.SkipSignature = true;
    view.text.SetTextStr(QString::fromUtf8(file.readAll()));
    file.close();

    TXMLBuffers cache;
    TWariantyConfigFile warianty(&view);
    warianty.LoadWarianty(view.key, cache);
    warianty.SetWariantName(QStringLiteral("lint"));
    int status = 1;
    {
        TXParser parser(view, warianty);
        parser.onParseDone = [&](TXParser* sender) {
            for (int i = 0; i < sender->LA().size(); ++i)
                std::printf("%s: %s\n", qPrintable(sender->LB()[i]), qPrintable(sender->LA()[i]));
            status = 0;
            app.quit();
        };
        if (parser.Run())
            app.exec();
    }
    RegisterAppServices(nullptr);
    return status;
}
