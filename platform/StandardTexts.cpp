#include "platform/StandardTexts.h"

#include <QCoreApplication>
#include <QTranslator>
#include <array>
#include <cstring>

namespace {

constexpr std::array<StandardText, 18> kTexts{{
    {u"Cannot open clipboard: %s", u"Nie mogę otworzyć schowka %s"},
    {u"Warning", u"Ostrzeżenie"},
    {u"Error", u"Błąd"},
    {u"Information", u"Informacja"},
    {u"Confirm", u"Potwierdzenie"},
    {u"&Yes", u"Tak"},
    {u"&No", u"Nie"},
    {u"OK", u"OK"},
    {u"Cancel", u"Anuluj"},
    {u"&Help", u"Pomoc"},
    {u"No help available", u"Pomoc nie jest dostępna"},
    {u"Help", u"Pomoc"},
    {u"&Abort", u"Przerwij"},
    {u"&Retry", u"Ponów"},
    {u"&Ignore", u"Ignoruj"},
    {u"&All", u"Wszystkie"},
    {u"N&o to All", u"Zawsze Nie"},
    {u"Yes to &All", u"Zawsze Tak"},
}};

QString WithoutAccelerators(QStringView text)
{
    QString plain = text.toString();
    plain.remove(QLatin1Char('&'));
    return plain;
}

// Qt's button texts differ from the table only in where they put the accelerator ("Abort"
// against "&Abort"), so a button is matched by its words.
QString PolishButtonText(QStringView library)
{
    const QString words = WithoutAccelerators(library);
    for (const StandardText& text : kTexts)
        if (WithoutAccelerators(text.library) == words)
            return text.polish.toString();
    return {};
}

const char* const kObjectName = "taldrixStandardTexts";

class StandardTextsTranslator : public QTranslator {
public:
    explicit StandardTextsTranslator(QObject* parent) : QTranslator(parent)
    {
        setObjectName(QString::fromLatin1(kObjectName));
    }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        // A text with a disambiguation or a count is another message that only shares the
        // words; it stays with the translators below.
        if (!context || !sourceText || (disambiguation && *disambiguation) || n >= 0)
            return {};
        static const char* const kContexts[] = {"QPlatformTheme", "QDialogButtonBox", "QMessageBox"};
        for (const char* known : kContexts)
            if (std::strcmp(context, known) == 0)
                return PolishButtonText(QString::fromUtf8(sourceText));
        return {};
    }

    bool isEmpty() const override { return false; }
};

}  // namespace

std::span<const StandardText> StandardTexts()
{
    return kTexts;
}

QString PolishStandardText(QStringView library)
{
    for (const StandardText& text : kTexts)
        if (text.library == library)
            return text.polish.toString();
    return {};
}

QString ClipboardFailureText(const QString& reason)
{
    // Put together, not through the table's "%s": a reason holding "%" stays as written.
    QString text = PolishStandardText(u"Cannot open clipboard: %s");
    text.chop(2);
    return text + reason;
}

QTranslator* InstallStandardTexts(QCoreApplication& app)
{
    auto* translator = app.findChild<QTranslator*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
    if (translator)
        QCoreApplication::removeTranslator(translator);
    else
        translator = new StandardTextsTranslator(&app);
    QCoreApplication::installTranslator(translator);
    return translator;
}
