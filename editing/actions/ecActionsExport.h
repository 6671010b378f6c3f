#pragma once
// The export actions: the editor's highlighted text (all of it or the selection) written to
// a file the user picks, as RTF or as HTML. The exporter and the file window live for one
// run only and are freed however it ends.

#include "editing/actions/ecActionDialogs.h"
#include "editing/actions/ecActionsBase.h"
#include "editing/print/ecSyntExport.h"

class TecBaseExportAction : public TecBaseMemoAction {
    Q_OBJECT
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE SetDefaultExt)
    Q_PROPERTY(ecExportTypes::TExportType ExportType READ ExportType WRITE SetExportType)
    Q_CLASSINFO("default:ExportType", "etAllText")
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(ecActionDialogTypes::TOpenOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("default:Options", "[ofHideReadOnly, ofEnableSizing]")
    Q_PROPERTY(bool UseCaseFormatting READ UseCaseFormatting WRITE SetUseCaseFormatting)
    Q_CLASSINFO("default:UseCaseFormatting", "False")
    Q_PROPERTY(ecActionDialogTypes::TOpenOptionsEx OptionsEx READ OptionsEx WRITE SetOptionsEx)

public:
    explicit TecBaseExportAction(QObject* Owner = nullptr);

    QString DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& Value) { FDefaultExt = Value; }
    TExportType ExportType() const { return FExportType; }
    void SetExportType(TExportType Value) { FExportType = Value; }
    QString Filter() const { return FFilter; }
    void SetFilter(const QString& Value) { FFilter = Value; }
    QString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& Value) { FInitialDir = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }
    bool UseCaseFormatting() const { return FUseCaseFormatting; }
    void SetUseCaseFormatting(bool Value) { FUseCaseFormatting = Value; }
    TOpenOptionsEx OptionsEx() const { return FOptionsEx; }
    void SetOptionsEx(TOpenOptionsEx Value) { FOptionsEx = Value; }

protected:
    void DoExecute() override;
    // A new exporter of the action's format, owned by the action.
    virtual TPlainTextSyntExport* CreateExporter() = 0;

private:
    QString FDefaultExt;
    TExportType FExportType = etAllText;
    QString FFilter;
    QString FInitialDir;
    TOpenOptions FOptions = ofHideReadOnly | ofEnableSizing;
    bool FUseCaseFormatting = false;
    TOpenOptionsEx FOptionsEx;
};

class TecExportRTFAction : public TecBaseExportAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecExportRTFAction(QObject* Owner = nullptr);

protected:
    TPlainTextSyntExport* CreateExporter() override;
};

class TecExportHTMLAction : public TecBaseExportAction {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TecExportHTMLAction(QObject* Owner = nullptr);

protected:
    TPlainTextSyntExport* CreateExporter() override;
};
