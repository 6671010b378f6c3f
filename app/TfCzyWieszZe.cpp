/*
 * Shows one randomly drawn line of a text file as rich text. The constructor creates the controls,
 * sets the check box from the settings, loads the lines into Tipsy and draws the first one through
 * the button's own handler. Later clicks draw from the same list without reading the file again.
 * Closing goes through done, which stores the check box.
 */
#include "app/TfCzyWieszZe.h"

#include "platform/CodePages.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodings.h"

#include <QCheckBox>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QVBoxLayout>

TfCzyWieszZe::TfCzyWieszZe(QWidget* Owner, SettingsStore* Config, const QString& TipsFile, QRandomGenerator* Random)
    : QDialog(Owner), FConfig(Config), FRandom(Random ? Random : QRandomGenerator::global())
{
    setObjectName(QStringLiteral("fCzyWieszZe"));
    setWindowTitle(QStringLiteral("Porady"));

    lNaglowek = new QLabel(QStringLiteral("Czy wiesz, że..."), this);
    lNaglowek->setObjectName(QStringLiteral("lNaglowek"));
    QFont heading = lNaglowek->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    lNaglowek->setFont(heading);
    lOpis = new QLabel(this);
    lOpis->setObjectName(QStringLiteral("lOpis"));
    lOpis->setTextFormat(Qt::RichText);
    lOpis->setWordWrap(true);
    lOpis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lOpis->setMinimumSize(380, 120);
    // Ticked means the window comes again, and the setting is stored in the same sense, so it is
    // not inverted on reading or writing.
    cbNiePokazuj = new QCheckBox(QStringLiteral("&Pokaż to okno przy następnym uruchomieniu"), this);
    cbNiePokazuj->setObjectName(QStringLiteral("cbNiePokazuj"));
    btnNastepne = new QPushButton(QStringLiteral("&Następne"), this);
    btnNastepne->setObjectName(QStringLiteral("btnNastepne"));
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnZamknij->setDefault(true);
    connect(btnNastepne, &QPushButton::clicked, this, &TfCzyWieszZe::btnNastepneClick);
    // QDialog::reject calls done, so closing with this button still stores the check box.
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbNiePokazuj);
    buttons->addStretch();
    buttons->addWidget(btnNastepne);
    buttons->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lNaglowek);
    layout->addWidget(lOpis, 1);
    layout->addLayout(buttons);

    cbNiePokazuj->setChecked(ReadSetting(FConfig, ProgramSettings::Tips));
    Tipsy = LoadTips(TipsFile);
    // Comes last because it needs both the label and the loaded tips.
    btnNastepneClick();
}

QStringList TfCzyWieszZe::LoadTips(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const TTextCoding coding = DetectTextCoding(file);
    QString text;
    if (!ReadTextByCoding(text, file, coding, 0, AnsiCodePage()).Ok())
        return {};
    // The pair stands first in the pattern, so a CR LF counts as one break: "a\r\nb\r\n" gives
    // "a", "b" and an empty last part, which is dropped below. Blank lines in the middle stay as
    // empty tips.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A line break ends the last tip; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TfCzyWieszZe::btnNastepneClick()
{
    if (Tipsy.isEmpty())
        return;
    // With three tips bounded gives 0, 1 or 2; an empty list has no valid index, hence the return
    // above.
    QString tip = Tipsy.at(int(FRandom->bounded(quint32(Tipsy.size()))));
    // The label shows mark-up, where only a break tag ends a line.
    tip.replace(QStringLiteral("#13#10"), QStringLiteral("<br>"));
    lOpis->setText(tip);
}

void TfCzyWieszZe::done(int Result)
{
    if (FConfig)
        WriteSetting(*FConfig, ProgramSettings::Tips, cbNiePokazuj->isChecked());
    QDialog::done(Result);
}
