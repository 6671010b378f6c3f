#pragma once
// The tips window: a random tip of the language folder's tips file, another one on demand,
// and whether the window comes again at the next start.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QRandomGenerator;
class SettingsStore;

class TfCzyWieszZe : public QDialog {
    Q_OBJECT
public:
    // Config may be null (nothing read or written); Random picks the tips (the global
    // generator unless a test brings its own).
    TfCzyWieszZe(QWidget* Owner, SettingsStore* Config, const QString& TipsFile, QRandomGenerator* Random = nullptr);

    QLabel* lNaglowek = nullptr;
    QLabel* lOpis = nullptr;
    QPushButton* btnNastepne = nullptr;
    QPushButton* btnZamknij = nullptr;
    QCheckBox* cbNiePokazuj = nullptr;
    // One tip per line, in the mark-up of the program's labels.
    QStringList Tipsy;

    // A tip drawn from all of them alike (the same may come twice in a row); nothing
    // without tips.
    void btnNastepneClick();
    // However the window closes, the box decides whether it comes at the next start.
    void done(int Result) override;

    // The tips of a file: decoded by its byte-order mark (the ANSI code page without one),
    // one per line; none when the file cannot be read.
    static QStringList LoadTips(const QString& FileName);

private:
    SettingsStore* FConfig;
    QRandomGenerator* FRandom;
};
