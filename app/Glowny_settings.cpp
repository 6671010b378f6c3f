// The main window's own settings in config.db: placement, panels, pages and options.

#include "app/FileVersion.h"
#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "app/WindowPlacement.h"
#include "platform/AppFolders.h"
#include "platform/SettingKeys.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "workspace/mLumListView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

namespace {

const QString kWindows = QStringLiteral("Windows");
const QString kProgram = QStringLiteral("Program");

// Never a stored value: tells a key that is missing from one stored empty.
const QString kMissing = QStringLiteral("\x01");

// The panels in the order their keys are read and written.
std::array<QDockWidget*, 3> panels(const TfGlowny& w) { return {w.panelKatalogow, w.panelNarzedzi, w.panelWynikow}; }

QString panelSection(const QDockWidget* panel) { return QStringLiteral("PN_") + panel->objectName(); }

// The "^^" rule for every tool tip of the window, its menus and floating panels included.
class HintRule : public QObject {
public:
    explicit HintRule(QWidget* window) : QObject(window), FWindow(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QObject* owner = widget;
        while (owner && owner != FWindow)
            owner = owner->parent();
        if (!owner)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        QString hint = widget->toolTip();
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            QAction* item = menu->actionAt(help->pos());
            hint = item ? item->toolTip() : QString();
        }
        if (!hint.contains(QLatin1String("^^")))
            return false;
        TfGlowny::sHintManagerShowHint(hint);
        QToolTip::showText(help->globalPos(), hint, widget);
        return true;
    }

private:
    QWidget* FWindow;
};

}  // namespace

void TfGlowny::CreateSettingsParts()
{
    FPanelSides = std::make_unique<DockSides>(this);
    qApp->installEventFilter(new HintRule(this));
    LastPath = QDir::homePath();
}

void TfGlowny::sHintManagerShowHint(QString& HintStr)
{
    const qsizetype mark = HintStr.indexOf(QLatin1String("^^"));
    if (mark >= 0)
        HintStr = HintStr.mid(mark + 2);
}

void TfGlowny::LoadConfig(bool Reload)
{
    TLumConfig* config = Config();
    if (!config || !config->LumDB())
        return;
    // All or nothing, as the settings window stores: a half-written layout would come back
    // mixed with the old one. The failure reaches the caller, who tells the user.
    SettingsStore::Batch batch(*config);
    if (Reload)
        LoadLayout(*config);
    LoadRunningOptions(*config);
    batch.Commit();
}

void TfGlowny::LoadLayout(TLumConfig& config)
{
    // No skin name stored: the window has never saved its settings.
    if (config.GetValue(kWindows, QStringLiteral("SkinName"), QString()).isEmpty()) {
        WriteSetting(config, ProgramSettings::DefaultEncoding, 3);
        WriteSetting(config, ProgramSettings::DefaultFormat, 0);
        WriteSetting(config, ProgramSettings::DefaultCodePage, QString());
        WriteSetting(config, ProgramSettings::FileSaveBackupFolder, Folders().dataFolder + QStringLiteral("backups/"));
    }
    SyntaxManagerFileName = config.GetValue(kProgram, QStringLiteral("SyntaxManagerFileName"), SyntaxManagerFileName);

    const QScreen* primary = QGuiApplication::primaryScreen();
    QRect current = geometry();
    // Never placed yet (a fresh profile): most of the screen, centred, rather than the
    // toolkit's small default. A window manager maximises it besides, as the state says;
    // without one, or once restored, this is its size.
    if (config.GetValue(kWindows, QStringLiteral("Width"), QString()).isEmpty() && primary) {
        const QRect area = primary->availableGeometry();
        current = QRect(0, 0, area.width() * 9 / 10, area.height() * 9 / 10);
        current.moveCenter(area.center());
    }
    const int width = config.GetValueInt(kWindows, QStringLiteral("Width"), current.width());
    const int height = config.GetValueInt(kWindows, QStringLiteral("Height"), current.height());
    const int left = config.GetValueInt(kWindows, QStringLiteral("Left"), current.left());
    const int top = config.GetValueInt(kWindows, QStringLiteral("Top"), current.top());
    const int state = config.GetValueInt(kWindows, QStringLiteral("State"), 2);
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    QRect placement = FitPlacement(left, top, width, height, screens, primary ? primary->availableGeometry() : QRect(),
                                   minimumSizeHint());
    if (ReadSetting(&config, ProgramSettings::AlwaysCenter) && primary) {
        const QRect screen = primary->geometry();
        placement.moveTopLeft(
            QPoint(screen.width() / 2 - placement.width() / 2, screen.height() / 2 - placement.height() / 2));
    }
    setGeometry(placement);
    // A window left minimised opens in the normal state; only a maximised one is restored
    // as such, whatever else the number says.
    setWindowState(state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    if (ReadSetting(&config, ProgramSettings::AlwaysOnTop))
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    TrybZakladkowy = !ReadSetting(&config, ProgramSettings::OpcMDI);

    LoadPanels(config);

    auto page = [&](QTabWidget* control, const char* key) {
        int index = config.GetValueInt(kProgram, QString::fromLatin1(key), control->currentIndex());
        if (index < 0 || index >= control->count())
            return;
        if (!control->isTabVisible(index))
            index = 0;
        control->setCurrentIndex(index);
    };
    page(PCKatalogi, "TabKatalogi");
    page(PCWyniki, "TabWyniki");
    page(PCNarzedzia, "TabNarzedzia");

    lastFontSize = config.GetValueInt(QStringLiteral("Editor"), QStringLiteral("FontSize"), lastFontSize);
    spRight2Width = config.GetValueInt(QStringLiteral("spRight2"), QStringLiteral("Width"), spRight2Width);
    spRight2Minimized = config.GetValueBool(QStringLiteral("spRight2"), QStringLiteral("Minimized"), spRight2Minimized);
    // Sides start folded: a new user's panels wait until asked for.
    for (const auto& [section, area] : {std::pair{"spLeft", Qt::LeftDockWidgetArea},
                                        std::pair{"spRight", Qt::RightDockWidgetArea},
                                        std::pair{"spTop", Qt::TopDockWidgetArea},
                                        std::pair{"spBottom", Qt::BottomDockWidgetArea}})
        FPanelSides->SetFolded(area, config.GetValueBool(QString::fromLatin1(section), QStringLiteral("Minimized"), true));
    LastPath = config.GetValue(kProgram, QStringLiteral("LastPath"), LastPath);

    SkinName = config.GetValue(kWindows, QStringLiteral("SkinName"), SkinName);
    SkinExtBorders = config.GetValueBool(kWindows, QStringLiteral("ExtBorders"), SkinExtBorders);
    SkinDrawNonClientArea = config.GetValueBool(kWindows, QStringLiteral("DrawNonClientArea"), SkinDrawNonClientArea);
    SkinActive = config.GetValueBool(kWindows, QStringLiteral("Skin"), SkinActive);
    FormMagnet = config.GetValueBool(kWindows, QStringLiteral("FormMagnet"), false);
    statusBar()->setVisible(ReadSetting(&config, ProgramSettings::ShowStatus));
}

void TfGlowny::LoadPanels(TLumConfig& config)
{
    QList<std::pair<QDockWidget*, DockPlace>> docked;
    QList<QDockWidget*> floating;
    QMap<QDockWidget*, QSize> sizes;
    for (QDockWidget* panel : panels(*this)) {
        const QString section = panelSection(panel);
        const QString site = config.GetValue(section, QStringLiteral("CurrentDock"), kMissing);
        DockPlace place = FPanelPlaces.value(panel->objectName(), CurrentDockPlace(this, panel));
        const int width = config.GetValueInt(section, QStringLiteral("Width"), panel->width());
        const int height = config.GetValueInt(section, QStringLiteral("Height"), panel->height());
        place.pos = config.GetValueInt(section, QStringLiteral("DockPos"), place.pos);
        place.row = config.GetValueInt(section, QStringLiteral("DockRow"), place.row);
        const bool visible = config.GetValueBool(section, QStringLiteral("Visible"), !panel->isHidden());
        FPanelPlaces.insert(panel->objectName(), place);
        // A dock site that is not one of the window's leaves the panel where it is.
        if (site.isEmpty()) {
            floating << panel;
        } else if (const auto area = DockSiteArea(site)) {
            place.area = *area;
            docked.append({panel, place});
        }
        if (site != kMissing)
            sizes.insert(panel, QSize(width, height));
        panel->setVisible(visible);

        const QString itemName = QStringLiteral("mn") + panel->objectName();
        if (mnWidok->findChild<QAction*>(itemName))
            continue;
        QAction* item = new QAction(QStringLiteral("Panel: ") + panel->windowTitle(), mnWidok);
        item->setObjectName(itemName);
        item->setCheckable(true);
        item->setChecked(visible);
        item->setToolTip(panel->objectName());
        connect(item, &QAction::triggered, this, [this, item] { PASKIcLICK(item); });
        // The mark tells what the user sees: a panel of a folded side has none, and its
        // item brings it back.
        connect(mnWidok, &QMenu::aboutToShow, item, [item, panel] { item->setChecked(!panel->isHidden()); });
        mnWidok->insertAction(mnWidok->actions().value(0), item);
    }

    PlaceDockedPanels(this, docked);
    for (const auto& [panel, place] : docked) {
        const QSize size = sizes.value(panel);
        FPanelSides->KeepSize(panel, place.area == Qt::LeftDockWidgetArea || place.area == Qt::RightDockWidgetArea
                                         ? size.width()
                                         : size.height());
        resizeDocks({panel}, {size.width()}, Qt::Horizontal);
        resizeDocks({panel}, {size.height()}, Qt::Vertical);
        if (sizes.contains(panel))
            FPanelSides->KeepWidths(place.area);
    }
    // A floating panel opens over the middle of the window it belongs to.
    const QPoint centre = geometry().center();
    for (QDockWidget* panel : floating) {
        panel->setFloating(true);
        const QSize size = sizes.value(panel);
        panel->setGeometry(QRect(centre - QPoint(size.width() / 2, size.height() / 2), size));
    }
}

void TfGlowny::LoadRunningOptions(TLumConfig& config)
{
    menuBar()->setVisible(ReadSetting(&config, ProgramSettings::ShowMainMenu));
    MinimizeToTray = ReadSettingOr(&config, ProgramSettings::MinimizeToTray, MinimizeToTray);
    ShowAnimations = ReadSetting(&config, ProgramSettings::ShowAnimations);
    ShowOneTab = ReadSetting(&config, ProgramSettings::ShowOneTab);
    ShowCloseTab = ReadSetting(&config, ProgramSettings::ShowCloseTab);
    // Not offered in the settings window: a stored number for the few who need more.
    KonsolaMaxLinie = ConsoleLines::ValidLimit(
        config.GetValueInt(kProgram, QStringLiteral("ConsoleMaxLines"), ConsoleLines::kDefaultLimit));
    globalResults.SetLimit(KonsolaMaxLinie);
    FKonsolaLinie.SetLimit(KonsolaMaxLinie);
    // The open tab sets follow at once, not only the ones made later.
    if (FDocumentHost) {
        FDocumentHost->MDITabSet()->setTabsClosable(ShowCloseTab);
        FDocumentHost->MDITabSet2()->setTabsClosable(ShowCloseTab);
        UpdateTabSetsVisibility();
    }
}

void TfGlowny::SaveConfig()
{
    TLumConfig* config = Config();
    if (!config || !config->LumDB())
        return;
    {
        SettingsStore::Batch batch(*config);
        const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
        config->SetValueInt(kWindows, QStringLiteral("Width"), normal.width());
        config->SetValueInt(kWindows, QStringLiteral("Height"), normal.height());
        config->SetValueInt(kWindows, QStringLiteral("Left"), normal.left());
        config->SetValueInt(kWindows, QStringLiteral("Top"), normal.top());
        config->SetValueInt(kWindows, QStringLiteral("State"), isMinimized() ? 1 : isMaximized() ? 2 : 0);
        config->SetValue(kWindows, QStringLiteral("LastVersion"), VersionText(true));
        config->SetValueBool(kWindows, QStringLiteral("FormMagnet"), FormMagnet);
        config->SetValueBool(kWindows, QStringLiteral("Skin"), SkinActive);
        config->SetValue(kWindows, QStringLiteral("SkinName"), SkinName);
        config->SetValueBool(kWindows, QStringLiteral("ExtBorders"), SkinExtBorders);
        config->SetValueBool(kWindows, QStringLiteral("DrawNonClientArea"), SkinDrawNonClientArea);
        WriteSetting(*config, ProgramSettings::ShowStatus, !statusBar()->isHidden());
        WriteSetting(*config, ProgramSettings::ShowMainMenu, !menuBar()->isHidden());
        WriteSetting(*config, ProgramSettings::MinimizeToTray, MinimizeToTray);
        for (const auto& [section, area] : {std::pair{"spLeft", Qt::LeftDockWidgetArea},
                                            std::pair{"spRight", Qt::RightDockWidgetArea},
                                            std::pair{"spTop", Qt::TopDockWidgetArea},
                                            std::pair{"spBottom", Qt::BottomDockWidgetArea}})
            config->SetValueBool(QString::fromLatin1(section), QStringLiteral("Minimized"), FPanelSides->IsFolded(area));
        config->SetValueBool(QStringLiteral("spRight2"), QStringLiteral("Minimized"), spRight2Minimized);
        if (!spRight2Minimized)
            config->SetValueInt(QStringLiteral("spRight2"), QStringLiteral("Width"), spRight2Width);
        config->SetValue(kProgram, QStringLiteral("LastPath"), LastPath);
        config->SetValue(kProgram, QStringLiteral("SyntaxManagerFileName"), SyntaxManagerFileName);
        config->SetValueInt(kProgram, QStringLiteral("TabKatalogi"), PCKatalogi->currentIndex());
        config->SetValueInt(kProgram, QStringLiteral("TabWyniki"), PCWyniki->currentIndex());
        config->SetValueInt(kProgram, QStringLiteral("TabNarzedzia"), PCNarzedzia->currentIndex());
        config->SetValueInt(QStringLiteral("Editor"), QStringLiteral("FontSize"), lastFontSize);
        batch.Commit();
    }
    SavePanels(*config);
    // In a transaction of its own: a failure there keeps the settings above written.
    if (fMiejsca)
        fMiejsca->SaveData(config);
}

void TfGlowny::SavePanels(TLumConfig& config)
{
    for (QDockWidget* panel : panels(*this)) {
        const QString section = panelSection(panel);
        const Qt::DockWidgetArea area = panel->isFloating() ? Qt::NoDockWidgetArea : dockWidgetArea(panel);
        DockPlace place = FPanelPlaces.value(panel->objectName());
        // Once the window has been shown its panels have their places, kept also after
        // it closed; a panel the user closed keeps the place it had before.
        if (area != Qt::NoDockWidgetArea && FTrayTag && !panel->isHidden())
            place = CurrentDockPlace(this, panel);
        place.area = area;
        FPanelPlaces.insert(panel->objectName(), place);

        config.SetValue(section, QStringLiteral("CurrentDock"), DockSiteName(area));
        // A folded side's panels are hidden at no real size: the size they come back
        // with stays stored.
        const bool folded = area != Qt::NoDockWidgetArea && FPanelSides->IsFolded(area);
        if (!(folded && (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)))
            config.SetValueInt(section, QStringLiteral("Width"), panel->width());
        if (!(folded && (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)))
            config.SetValueInt(section, QStringLiteral("Height"), panel->height());
        config.SetValueInt(section, QStringLiteral("DockPos"), place.pos);
        config.SetValueInt(section, QStringLiteral("DockRow"), place.row);
        config.SetValueBool(section, QStringLiteral("Visible"), FPanelSides->PanelShown(panel));
    }
}

void TfGlowny::PASKIcLICK(QAction* Sender)
{
    auto* panel = findChild<QDockWidget*>(Sender->toolTip());
    if (!panel) {
        Sender->setChecked(false);
        return;
    }
    const bool shown = panel->isHidden();
    FPanelSides->ShowPanel(panel, shown);
    Sender->setChecked(shown);
}

void TfGlowny::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    // Minimised to the tray: the window leaves the task bar and the tray icon brings it
    // back. Without a tray to go to the window stays an ordinary minimised one.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && MinimizeToTray &&
        QSystemTrayIcon::isSystemTrayAvailable()) {
        TrayIcon->show();
        QTimer::singleShot(0, this, [this] {
            if (isMinimized())
                hide();
        });
    }
}
