#include "editor/ecSyntMemo.h"
#include "tools/shot/Shots.h"

#include <QFile>

QWidget* EditorShot(const QString& file)
{
    auto* memo = new TSyntaxMemo;
    memo->resize(480, 240);
    QString text = QStringLiteral("Zażółć gęślą jaźń\n");
    if (QFile f(file); !file.isEmpty() && f.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(f.readAll());
    memo->Core()->SetText(text);
    memo->show();
    return memo;
}
