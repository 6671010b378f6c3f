// Kate's editor part (KTextEditor) under the editor-control cases of bench/EditorCaseDriver.h,
// in DejaVu Sans Mono 10 as the Qt 6 sides; highlighting chosen by mode name ("PHP/PHP" for
// PHP in HTML, "JavaScript").
//
//   kate_editor_cases --case=... --input=FILE [--keys=N] [--callgrind]

#include "bench/EditorCaseDriver.h"

#include <KTextEditor/ConfigInterface>
#include <KTextEditor/Document>
#include <KTextEditor/Editor>
#include <KTextEditor/View>

#include <QFont>

namespace {

class KateSide : public editorcases::Side {
public:
    KateSide()
        : doc(KTextEditor::Editor::instance()->createDocument(nullptr)),
          view(doc->createView(nullptr))
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(10);
        Config(QStringLiteral("font"), font);
        Config(QStringLiteral("dynamic-word-wrap"), false);
    }
    // The view's settings are reached through its configuration interface.
    void Config(const QString& key, const QVariant& value)
    {
        if (auto* config = qobject_cast<KTextEditor::ConfigInterface*>(view))
            config->setConfigValue(key, value);
    }
    ~KateSide() override
    {
        delete view;
        delete doc;
    }
    QWidget* Window() override { return view; }
    // The view hands keys and painting to an inner widget, its focus proxy.
    QWidget* KeyTarget() override { return view->focusProxy() ? view->focusProxy() : view; }
    QWidget* PaintTarget() override { return KeyTarget(); }
    void SetHighlighting(const QString& fileName) override
    {
        if (fileName.endsWith(QLatin1String(".php")))
            doc->setHighlightingMode(QStringLiteral("PHP/PHP"));
        else if (fileName.endsWith(QLatin1String(".js")))
            doc->setHighlightingMode(QStringLiteral("JavaScript"));
    }
    void SetText(const QString& text) override { doc->setText(text); }
    void GoTo(int line, int column) override { view->setCursorPosition(KTextEditor::Cursor(line, column)); }
    void SetWordWrap(bool on) override { Config(QStringLiteral("dynamic-word-wrap"), on); }

private:
    KTextEditor::Document* doc;
    KTextEditor::View* view;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    editorcases::Options options = editorcases::ParseOptions(argc, argv);
    options.sideName = QStringLiteral("kate");
    KateSide side;
    return editorcases::Driver(side, options).Run();
}
