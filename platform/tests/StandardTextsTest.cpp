// The Polish words of the standard dialogs: the table, the translator that gives them to Qt's
// own boxes with and without Qt's Polish translations, and the clipboard's failure.

#include "platform/StandardTexts.h"
#include "platform/testing/FakeClipboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// Qt's standard buttons and the words they must read.
const std::pair<QMessageBox::StandardButton, const char16_t*> kQtButtons[] = {
    {QMessageBox::Ok, u"OK"},
    {QMessageBox::Cancel, u"Anuluj"},
    {QMessageBox::Yes, u"Tak"},
    {QMessageBox::No, u"Nie"},
    {QMessageBox::YesToAll, u"Zawsze Tak"},
    {QMessageBox::NoToAll, u"Zawsze Nie"},
    {QMessageBox::Abort, u"Przerwij"},
    {QMessageBox::Retry, u"Ponów"},
    {QMessageBox::Ignore, u"Ignoruj"},
    {QMessageBox::Help, u"Pomoc"},
};

QMessageBox::StandardButtons AllQtButtons()
{
    QMessageBox::StandardButtons all;
    for (const auto& [button, text] : kQtButtons)
        all |= button;
    return all;
}

// Our translator, and Qt's Polish one below it when asked, for one test; both gone after.
class Translators {
public:
    explicit Translators(bool withQtPolish)
    {
        if (withQtPolish) {
            FQt = std::make_unique<QTranslator>();
            if (FQt->load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                QCoreApplication::installTranslator(FQt.get());
            else
                FQt.reset();
        }
        FOurs = InstallStandardTexts(*QCoreApplication::instance());
    }
    ~Translators()
    {
        QCoreApplication::removeTranslator(FOurs);
        delete FOurs;
        if (FQt)
            QCoreApplication::removeTranslator(FQt.get());
    }
    bool HasQtPolish() const { return FQt != nullptr; }
    QTranslator* Ours() const { return FOurs; }

private:
    std::unique_ptr<QTranslator> FQt;
    QTranslator* FOurs = nullptr;
};

// Answers the next message box with its first button once it is shown, recording what its
// buttons read.
class QuestionAnswerer : public QObject {
public:
    QMap<QMessageBox::StandardButton, QString> buttons;

    QuestionAnswerer() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show && buttons.isEmpty()) {
            for (QAbstractButton* b : box->buttons())
                buttons.insert(box->standardButton(b), b->text());
            QMetaObject::invokeMethod(box, [box] { box->buttons().front()->click(); }, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

TEST(StandardTexts, TheTableHoldsEighteenPairsWithoutAccelerators)
{
    const auto table = StandardTexts();
    ASSERT_EQ(table.size(), 18u);
    EXPECT_EQ(table.front().library, u"Cannot open clipboard: %s");
    EXPECT_EQ(table.back().polish, u"Zawsze Tak");
    for (const StandardText& text : table) {
        EXPECT_FALSE(text.polish.contains(u'&')) << text.polish.toString().toStdString();
        EXPECT_EQ(PolishStandardText(text.library), text.polish.toString());
    }
    // The lookup is by the library's text exactly.
    EXPECT_TRUE(PolishStandardText(u"Yes").isEmpty());
    EXPECT_TRUE(PolishStandardText(u"Save").isEmpty());
}

// Every pair answers in each context of Qt's standard buttons; a request with a
// disambiguation or a count is another message and passes through.
TEST(StandardTexts, TheTranslatorAnswersThePlainTextsOfQtsButtonContexts)
{
    Translators translators(false);
    for (const char* context : {"QPlatformTheme", "QDialogButtonBox", "QMessageBox"})
        for (const StandardText& text : StandardTexts()) {
            const QByteArray source = text.library.toString().toUtf8();
            EXPECT_EQ(QCoreApplication::translate(context, source.constData()), text.polish.toString())
                << context << " " << source.constData();
        }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Abort"), QStringLiteral("Przerwij"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel", "verb"), QStringLiteral("Cancel"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel", nullptr, 2), QStringLiteral("Cancel"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Save"));
}

TEST(StandardTexts, QtBoxesReadTheTableWithAndWithoutQtsPolishTexts)
{
    for (const bool withQtPolish : {false, true}) {
        SCOPED_TRACE(withQtPolish ? "with qtbase_pl" : "without qtbase_pl");
        Translators translators(withQtPolish);
        if (withQtPolish && !translators.HasQtPolish())
            GTEST_SKIP() << "qtbase_pl.qm is not installed";

        QMessageBox box;
        box.setStandardButtons(AllQtButtons());
        QDialogButtonBox buttonBox{QDialogButtonBox::StandardButtons(int(AllQtButtons()))};
        for (const auto& [button, text] : kQtButtons) {
            SCOPED_TRACE(QString::fromUtf16(text).toStdString());
            ASSERT_NE(box.button(button), nullptr);
            EXPECT_EQ(box.button(button)->text(), QString::fromUtf16(text));
            const auto dialogButton = QDialogButtonBox::StandardButton(int(button));
            ASSERT_NE(buttonBox.button(dialogButton), nullptr);
            EXPECT_EQ(buttonBox.button(dialogButton)->text(), QString::fromUtf16(text));
        }

        QuestionAnswerer answerer;
        QMessageBox::question(nullptr, QStringLiteral("Potwierdzenie"), QStringLiteral("Zamknąć?"));
        const QMap<QMessageBox::StandardButton, QString> expected{{QMessageBox::Yes, QStringLiteral("Tak")},
                                                                  {QMessageBox::No, QStringLiteral("Nie")}};
        EXPECT_EQ(answerer.buttons, expected);
    }
}

// A second installation keeps one translator and puts it back above any installed since.
TEST(StandardTexts, ASecondInstallationPutsTheSameTranslatorOnTop)
{
    Translators translators(false);
    class Rival : public QTranslator {
    public:
        QString translate(const char*, const char* source, const char*, int) const override
        {
            return QString::fromUtf8(source) == QLatin1String("&Yes") ? QStringLiteral("&Tak") : QString();
        }
        bool isEmpty() const override { return false; }
    } rival;
    QCoreApplication::installTranslator(&rival);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Tak"));
    EXPECT_EQ(InstallStandardTexts(*QCoreApplication::instance()), translators.Ours());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("Tak"));
    EXPECT_EQ(qApp->findChildren<QTranslator*>().size(), 1);
    QCoreApplication::removeTranslator(&rival);
}

// The reason follows the words as given: no colon, and "%" or "<" in it stay as written.
TEST(StandardTexts, AClipboardThatCannotBeReachedRaisesTheFailureWithItsReason)
{
    const QString reason = QStringLiteral("brak %1 <dostępu> 100%");
    const QString message = QStringLiteral("Nie mogę otworzyć schowka ") + reason;
    EXPECT_EQ(ClipboardFailureText(reason), message);

    FakeClipboard clipboard;
    clipboard.Put({{QStringLiteral("text/plain"), "before"}});
    clipboard.unreachable = reason;
    try {
        clipboard.WriteText(QStringLiteral("lost"));
        ADD_FAILURE() << "no error raised";
    } catch (const EClipboardError& e) {
        EXPECT_EQ(e.Message(), message);
    }
    EXPECT_FALSE(clipboard.IsOpen());
    EXPECT_EQ(clipboard.HeldData()->text(), QStringLiteral("before"));

    // A refused write: the bracket is closed, nothing is kept, and the next write works.
    clipboard.unreachable.clear();
    clipboard.refusal = reason;
    clipboard.Open();
    clipboard.WriteText(QStringLiteral("refused"));
    try {
        clipboard.Close();
        ADD_FAILURE() << "no error raised";
    } catch (const EClipboardError& e) {
        EXPECT_EQ(e.Message(), message);
    }
    EXPECT_FALSE(clipboard.IsOpen());
    EXPECT_EQ(clipboard.publishCount, 0);
    clipboard.refusal.clear();
    clipboard.WriteText(QStringLiteral("after"));
    EXPECT_EQ(clipboard.HeldData()->text(), QStringLiteral("after"));
}

// A bracket closed by a destructor while another error unwinds lets that error through
// instead of ending the program.
TEST(StandardTexts, ARefusedWriteDuringAnotherErrorLetsThatErrorThrough)
{
    FakeClipboard clipboard;
    clipboard.refusal = QStringLiteral("zajęty");
    struct Bracket {
        ClipboardService& service;
        ~Bracket() noexcept(false) { service.Close(); }
    };
    EXPECT_THROW(
        {
            Bracket bracket{clipboard};
            clipboard.Open();
            clipboard.WriteText(QStringLiteral("x"));
            throw std::runtime_error("first");
        },
        std::runtime_error);
    EXPECT_FALSE(clipboard.IsOpen());
}
