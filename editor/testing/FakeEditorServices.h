#pragma once
// Records the exporters the editor core asks for and what it tells them, as text
// ("Rtf: ExportSelection", "Rtf: SaveToClipboard"), registered for the fake's lifetime.
// `failSave` makes SaveToFile raise, as a file that cannot be written does.

#include "editor/ecEditorServices.h"
#include "platform/Exception.h"

#include <QStringList>

class FakeEditorServices : public EditorServices {
public:
    QStringList calls;
    bool failSave = false;
    // SaveToClipboard raises, as a clipboard another program holds does.
    bool failClipboard = false;

    FakeEditorServices() : FPrevious(RegisterEditorServices(this)) {}
    ~FakeEditorServices() override { RegisterEditorServices(FPrevious); }

    std::unique_ptr<IEditorExporter> CreateExporter(TEditorExportFormat Format, TSyntMemoCore*) override
    {
        static const char* names[] = {"PlainText", "Rtf", "Html"};
        return std::make_unique<Recorder>(*this, QLatin1String(names[int(Format)]));
    }

private:
    class Recorder : public IEditorExporter {
    public:
        Recorder(FakeEditorServices& Owner, QString Name) : FOwner(Owner), FName(std::move(Name)) {}
        ~Recorder() override { Log(QStringLiteral("freed")); }
        void ExportSelection() override { Log(QStringLiteral("ExportSelection")); }
        void ExportAll() override { Log(QStringLiteral("ExportAll")); }
        QString ExportData() const override { return {}; }
        void SaveToClipboard() override
        {
            Log(QStringLiteral("SaveToClipboard"));
            if (FOwner.failClipboard)
                throw Exception(QStringLiteral("Cannot open clipboard"));
        }
        void SaveToFile(const QString& FileName) override
        {
            Log(QStringLiteral("SaveToFile(%1)").arg(FileName));
            if (FOwner.failSave)
                throw EFCreateError(QStringLiteral("Cannot create file \"%1\"").arg(FileName));
        }

    private:
        void Log(const QString& what) const { FOwner.calls << FName + QStringLiteral(": ") + what; }
        FakeEditorServices& FOwner;
        QString FName;
    };

    EditorServices* FPrevious;
};
