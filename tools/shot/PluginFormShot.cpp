#include "scripting/forms/FormControls.h"
#include "scripting/forms/mRekord.h"
#include "tools/shot/Shots.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdlib>

QWidget* PluginFormShot(const QString& file)
{
    const QString definition = QFileInfo(file).absoluteFilePath();
    // Pictures of a definition are named as the plug-in's author wrote them, which is
    // relative to the folder the definition sits in when it is tried out.
    QDir::setCurrent(QFileInfo(definition).absolutePath());
    auto* form = new TfRekord;
    const QString name = ShotOption(QStringLiteral("form"));
    if (!form->CreateForm(definition, QString(), name.isEmpty() ? QStringLiteral("eksport") : name)) {
        delete form;
        QTextStream(stderr) << "taldrix-shot: no form \"" << name << "\" in " << definition << '\n';
        std::exit(1);
    }
    // --page N: the first page control shows its page N.
    if (!ShotOption(QStringLiteral("page")).isEmpty())
        if (auto* pages = form->findChild<TFormPageControl*>())
            pages->SetItemIndex(ShotOption(QStringLiteral("page")).toInt());
    form->show();
    return form;
}
