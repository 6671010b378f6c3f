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
    EXPECT_EQ(GenFilter(library),
              QStringLiteral("Obsługiwane pliki|*.*;*.htm;*.html;*.php;Projekty Taldrix 2014;*.tx3|") + library +
                  QStringLiteral("|Projekty Taldrix 2014|*.tx3|Wszystkie pliki (*.*)|*.*"));
    EXPECT_EQ(GenFilter(static_cast<const TSyntaxManager*>(nullptr)),
              QStringLiteral("Obsługiwane pliki|*.*;Projekty Taldrix 2014;*.tx3|All files (*.*)|*.*|"
                             "Projekty Taldrix 2014|*.tx3|Wszystkie pliki (*.*)|*.*"));
}

TEST(GenFilter, BecomesQtNameFiltersThatShowEveryFileFirst)
{
    const QStringList filters =
        DialogNameFilters(GenFilter(QStringLiteral("All files (*.*)|*.*|C (*.c;*.h)|*.c;*.h")));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Obsługiwane pliki (* *.c *.h *.tx3)"),
                                    QStringLiteral("All files (*)"), QStringLiteral("C (*.c *.h)"),
                                    QStringLiteral("Projekty Taldrix 2014 (*.tx3)"),
                                    QStringLiteral("Wszystkie pliki (*)")}));
    // Broken pairs give no entry rather than an entry that matches nothing.
    EXPECT_EQ(DialogNameFilters(QStringLiteral("Bez masek||Jedna (*.a)|*.a|Sama")),
              QStringList{QStringLiteral("Jedna (*.a)")});
}

}  // namespace
