// The open dialog's filter: the gathered first entry, the library's entries, the projects
// and every file; and how that text becomes the name filters of a Qt file dialog.

#include "app/GenFilter.h"
#include "platform/DialogFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(GenFilter, GathersEveryMaskOnceBeforeTheLibrarysEntries)
{
    const QString library = QStringLiteral("All files (*.*)|*.*|HTML (*.htm;*.html)|*.htm;*.html|"
                                           "PHP (*.php;*.HTM)|*.php;*.HTM");
    // The library's own every-file entry is shown in Polish too; the entries keep their places.
    EXPECT_EQ(GenFilter(library),
              QStringLiteral("Obsługiwane pliki|*.*;*.htm;*.html;*.php;Projekty Taldrix 2014;*.tx3|"
                             "Wszystkie pliki (*.*)|*.*|HTML (*.htm;*.html)|*.htm;*.html|PHP (*.php;*.HTM)|*.php;*.HTM"
                             "|Projekty Taldrix 2014|*.tx3|Wszystkie pliki (*.*)|*.*"));
    EXPECT_EQ(GenFilter(static_cast<const TSyntaxManager*>(nullptr)),
              QStringLiteral("Obsługiwane pliki|*.*;Projekty Taldrix 2014;*.tx3|Wszystkie pliki (*.*)|*.*|"
                             "Projekty Taldrix 2014|*.tx3|Wszystkie pliki (*.*)|*.*"));
}

// The dialogs speak Polish; the masks and the lexers' own names (keys of stored files) stay.
TEST(GenFilter, ShowsTheShippedLexersInPolish)
{
    const struct {
        const char* entry;
        const char* shown;
    } cases[] = {
        {"HTML Documents (*.htm;*.html)|*.htm;*.html", "Dokumenty HTML (*.htm;*.html)|*.htm;*.html"},
        {"Style sheets (*.css)|*.css", "Arkusze stylów CSS (*.css)|*.css"},
        {"Java Script (*.js)|*.js", "JavaScript (*.js)|*.js"},
        {"Shell (*.sh)|*.sh", "Skrypty powłoki (*.sh)|*.sh"},
        {"Batch (*.bat)|*.bat", "Pliki wsadowe (*.bat)|*.bat"},
        {"MySQL SQL (*.mysql)|*.mysql", "MySQL (*.mysql)|*.mysql"},
        {"PHP (*.php)|*.php", "PHP (*.php)|*.php"},
        {"Moje (*.x)|*.x", "Moje (*.x)|*.x"},
    };
    for (const auto& c : cases) {
        const QString filter = GenFilter(QStringLiteral("All files (*.*)|*.*|") + QString::fromUtf8(c.entry));
        EXPECT_TRUE(filter.contains(QStringLiteral("|Wszystkie pliki (*.*)|*.*|") + QString::fromUtf8(c.shown)))
            << filter.toStdString();
        EXPECT_FALSE(filter.contains(QStringLiteral("All files")));
    }
}

TEST(GenFilter, BecomesQtNameFiltersThatShowEveryFileFirst)
{
    const QStringList filters =
        DialogNameFilters(GenFilter(QStringLiteral("All files (*.*)|*.*|C (*.c;*.h)|*.c;*.h")));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Obsługiwane pliki (* *.c *.h *.tx3)"),
                                    QStringLiteral("Wszystkie pliki (*)"), QStringLiteral("C (*.c *.h)"),
                                    QStringLiteral("Projekty Taldrix 2014 (*.tx3)"),
                                    QStringLiteral("Wszystkie pliki (*)")}));
    // Broken pairs give no entry rather than an entry that matches nothing.
    EXPECT_EQ(DialogNameFilters(QStringLiteral("Bez masek||Jedna (*.a)|*.a|Sama")),
              QStringList{QStringLiteral("Jedna (*.a)")});
}

}  // namespace
