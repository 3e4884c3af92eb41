#include "SettingsController.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "CustomizableToolbar.h"
#include "HeaderColumns.h"
#include "MainToolbar.h"
#include "MainWindow.h"
#include "ParametersWindow.h"
#include "PreferencesSheet.h"
#include "PresetNameSheet.h"
#include "PresetsFolder.h"
#include "PreviewPane.h"
#include "RecentDocumentsMenu.h"
#include "SplitView.h"
#include "TaskTableModel.h"
#include "UiText.h"
#include "WindowPlacement.h"
#include "YesNoQuestion.h"

namespace {

static_assert(TaskColumnIdentifiers.size() == TaskTableModel::ColumnCount);

// Long enough to gather a slider's drag into one write.
constexpr int WriteDelayMs = 800;

QString Localized(const std::string& name) { return QString::fromStdString(LocalizedString(name)); }

QByteArray FromBase64(const std::string& text) { return QByteArray::fromBase64(QByteArray::fromStdString(text)); }

std::string ToBase64(const QByteArray& bytes) { return bytes.toBase64().toStdString(); }

// The six preferences the main window keeps, over `stored` (the zoom
// preview's three stay as they are there).
Preferences PreferencesOfWindow(Preferences stored, const WindowPreferences& window) {
    stored.fileSuffix = window.fileSuffix;
    stored.deleteTask = window.deleteTask;
    stored.showInfo = window.showInfo;
    stored.hideOptWindow = window.sheet.hideWindow;
    stored.hideIfNoErrors = window.sheet.onlyIfNoErrors;
    stored.showDebugger = window.sheet.showLog;
    return stored;
}

// Between the main window and the parameters window placed beside it.
constexpr int WindowGap = 8;

WindowRect RectOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// The preview's row of controls on the screen; empty while it is hidden.
QRect PreviewControlsOnScreen(const PreviewPane& pane) {
    if (!pane.isVisible()) return {};
    const QRect row = pane.controlsRect();
    return {pane.mapToGlobal(row.topLeft()), row.size()};
}

// Moves the frame of `window` beside that of `main`, wholly on the screen,
// and `main` aside when the screen has room for both; where they must
// overlap, `window` keeps clear of the preview's controls when it can. Until
// the window system has framed `window`, its frame is taken to be as thick
// as that of `main`.
void PlaceBeside(QWidget& window, MainWindow& main) {
    const QScreen* screen = main.screen();
    if (screen == nullptr) return;
    QMargins margins = FrameMargins(window);
    if (margins.isNull()) margins = FrameMargins(main);
    const QSize frame = window.size().grownBy(margins);
    const SideBySide at = FramesSideBySide(RectOf(main.frameGeometry()), frame.width(), frame.height(),
                                           RectOf(screen->availableGeometry()), WindowGap,
                                           RectOf(PreviewControlsOnScreen(*main.previewPane())));
    // A window's position is its frame's: before the window is first shown,
    // the window system puts the frame there, whatever its thickness. The
    // main window moves only when it must, so the window system's own
    // placement stands otherwise.
    if (main.pos() != QPoint(at.main.x, at.main.y)) main.move(at.main.x, at.main.y);
    window.move(at.beside.x, at.beside.y);
}

// Shows `window` without the window manager giving it the focus (on X11 it
// comes with a user time of zero); activated, it takes the focus all the same.
void ShowWithoutFocus(QWidget& window) {
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.show();
    window.setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void ApplyPreferences(WindowPreferences& window, const Preferences& preferences) {
    window.fileSuffix = preferences.fileSuffix;
    window.deleteTask = preferences.deleteTask;
    window.showInfo = preferences.showInfo;
    window.sheet.hideWindow = preferences.hideOptWindow;
    window.sheet.onlyIfNoErrors = preferences.hideIfNoErrors;
    window.sheet.showLog = preferences.showDebugger;
}

void ApplyPreviewPreferences(PreviewPane& pane, const Preferences& preferences) {
    pane.setZoomPreferences(preferences.zoomImageInterpolation, preferences.zoomImageUpdateSpeed);
    pane.setAllowURL(preferences.allowURL);
}

}  // namespace

SettingsController::SettingsController(MainWindow& window, std::filesystem::path defaultsFile,
                                       std::filesystem::path presetsFolder, std::filesystem::path builtInPresets)
    : m_Window(window),
      m_DefaultsFile(std::move(defaultsFile)),
      m_Defaults(ReadUserDefaults(m_DefaultsFile)),
      m_Presets(std::move(presetsFolder), std::move(builtInPresets)),
      m_WriteSoon(new QTimer(this)) {
    m_WriteSoon->setSingleShot(true);
    m_WriteSoon->setInterval(WriteDelayMs);
    connect(m_WriteSoon, &QTimer::timeout, this, &SettingsController::writeDefaults);

    // The main window's state as the last session left it.
    m_Window.restoreTasks(m_Defaults.optimizeTasks, m_Defaults.taskFailures);
    ApplyPreferences(m_Window.preferences(), m_Defaults.preferences);
    ApplyPreviewPreferences(*m_Window.previewPane(), m_Defaults.preferences);
    if (!m_Defaults.isZoomVisible) m_Window.previewPane()->hideZoomView(false);
    m_Window.filterQuestion().resetFilterCancelFlag(m_Defaults.filterCancelFlag);
    if (!m_Defaults.mainWindowGeometry.empty()) m_Window.restoreGeometry(FromBase64(m_Defaults.mainWindowGeometry));
    if (m_Defaults.mainToolbarItems) m_Window.toolbar()->setItems(*m_Defaults.mainToolbarItems);
    ApplyColumns(*m_Window.taskTable()->horizontalHeader(),
                 m_Defaults.tasksTableColumns.value_or(std::vector<TableColumn>{}), TaskColumnIdentifiers);
    m_Window.recentDocuments()->restore(m_Defaults.recentDocuments);

    // The presets, then the parameters window with the stored set.
    m_Presets.rescan();
    m_Presets.setCurrentPreset(m_Defaults.presetName);
    m_Params = new ParametersWindow(&m_Window);  // made once, kept for the session
    // Without the built-in set, the window's own defaults fill what a set lacks.
    const std::optional<ParameterSet> builtInSet = m_Presets.defaultParams();
    if (!builtInSet)
        QMessageBox::critical(nullptr, Text("ErrorTitle"), Text("CantSetDefaultParametersMessage"), QMessageBox::Ok);
    m_Params->setBuiltInParameters(builtInSet.value_or(ParameterSet{}));
    if (!m_Defaults.parametersWindowGeometry.empty())
        m_Params->restoreGeometry(FromBase64(m_Defaults.parametersWindowGeometry));
    if (m_Defaults.parametersToolbarItems) m_Params->toolbar()->setItems(*m_Defaults.parametersToolbarItems);
    m_Params->showPaneWithIdentifier(QString::fromStdString(m_Defaults.currentPane));
    ParameterSet params = m_Defaults.optimizationParameters.value_or(builtInSet.value_or(ParameterSet{}));
    m_Params->dataToField(params);
    m_ParamsVisible = m_Defaults.isVisibleParameters;
    updatePresets();
    m_Window.setParametersSource([this] { return m_Params->fieldsToData(); });
    m_Window.addStateSource([this](MainWindowState& state) {
        state.currentPresetIsDefault = !m_Presets.canChangeCurrent();
        state.presetCount = static_cast<int>(m_Presets.presets().size());
        const auto checked = m_Presets.presetID();
        state.currentPresetIndex = checked ? static_cast<int>(*checked) : -1;
        state.parametersWindowOpen = m_Params->isVisible() || m_ParamsOrderedOut;
    });

    connect(this, &SettingsController::presetsChanged, &m_Window, &MainWindow::updateCommands);
    connect(m_Params, &ParametersWindow::presetChosen, this, &SettingsController::selectPresetAction);
    connect(m_Params, &ParametersWindow::changed, this, &SettingsController::scheduleWrite);
    connect(m_Params, &ParametersWindow::closed, this, [this] {
        // Closed with the main window as the program quits: it opens again
        // at the next launch.
        if (!m_Window.isVisible()) return;
        m_ParamsVisible = false;
        m_Window.updateCommands();
        scheduleWrite();
    });
    QTableView* table = m_Window.taskTable();
    connect(table->model(), &QAbstractItemModel::modelReset, this, &SettingsController::scheduleWrite);
    connect(table->model(), &QAbstractItemModel::dataChanged, this, &SettingsController::scheduleWrite);
    connect(table->horizontalHeader(), &QHeaderView::sectionMoved, this, &SettingsController::scheduleWrite);
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, &SettingsController::scheduleWrite);
    connect(m_Window.toolbar(), &CustomizableToolbar::itemsChanged, this, &SettingsController::scheduleWrite);
    connect(m_Params->toolbar(), &CustomizableToolbar::itemsChanged, this, &SettingsController::scheduleWrite);
    connect(m_Window.recentDocuments(), &RecentDocumentsMenu::changed, this, &SettingsController::scheduleWrite);
    connect(&m_Window, &MainWindow::runStarted, this, &SettingsController::runStarted);
    connect(&m_Window, &MainWindow::runFinished, this, &SettingsController::runFinished);
    if (auto* split = m_Window.findChild<SplitView*>())
        connect(split, &QSplitter::splitterMoved, this, &SettingsController::scheduleWrite);
    connectMenus();
    m_Window.installEventFilter(this);
    m_Params->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SettingsController::writeDefaults);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { writeDefaults(); });
}

SettingsController::~SettingsController() = default;

bool SettingsController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) scheduleWrite();
    // The parameters window goes with the minimised main window and comes
    // back with it.
    if (event->type() == QEvent::WindowStateChange && watched == &m_Window) {
        const bool wasMinimized = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
        if (m_Window.isMinimized() && !wasMinimized) putParametersAway();
        if (!m_Window.isMinimized() && wasMinimized) bringParametersBack();
    }
    // On the screen at last, both windows have their frames and the main
    // window stands where the window manager put it.
    if (event->type() == QEvent::Expose && watched == m_Params->windowHandle() && m_PlaceOnExpose &&
        m_Params->windowHandle()->isExposed()) {
        m_PlaceOnExpose = false;
        watched->removeEventFilter(this);
        PlaceBeside(*m_Params, m_Window);
    }
    return QObject::eventFilter(watched, event);
}

void SettingsController::restoreWindows() {
    // The split's panes once the window stands at its size: before that, its
    // first layout shares the height out again.
    if (auto* split = m_Window.findChild<SplitView*>(); split && m_Defaults.boxFlashHeight && m_Defaults.boxTasksHeight)
        split->setPaneHeights(
            {static_cast<int>(*m_Defaults.boxFlashHeight), static_cast<int>(*m_Defaults.boxTasksHeight)});
    if (m_ParamsVisible) openParameters(Focus::Main);
}

void SettingsController::scheduleWrite() { m_WriteSoon->start(); }

bool SettingsController::writeDefaults() {
    m_WriteSoon->stop();
    UserDefaults& d = m_Defaults;
    d.appPath = QCoreApplication::applicationFilePath().toStdString();
    if (auto* split = m_Window.findChild<SplitView*>()) {
        const PaneHeights heights = split->paneHeights();
        d.boxFlashHeight = heights.upper;
        d.boxTasksHeight = heights.lower;
    }
    d.optimizeTasks = m_Window.tasks().records();
    d.taskFailures = m_Window.tasks().failures();
    d.preferences = PreferencesOfWindow(d.preferences, m_Window.preferences());
    d.presetName = m_Presets.currentPreset();
    d.isVisibleParameters = m_ParamsVisible;
    d.isZoomVisible = m_Window.previewPane()->zoomVisible();
    d.filterCancelFlag = m_Window.filterQuestion().filterCancelFlag();
    d.mainWindowGeometry = ToBase64(m_Window.saveGeometry());
    d.optimizationParameters = m_Params->fieldsToData();
    d.currentPane = m_Params->currentPaneIdentifier().toStdString();
    d.parametersWindowGeometry = ToBase64(m_Params->saveGeometry());
    d.mainToolbarItems = m_Window.toolbar()->items();
    d.parametersToolbarItems = m_Params->toolbar()->items();
    d.tasksTableColumns = ColumnsOfHeader(*m_Window.taskTable()->horizontalHeader(), TaskColumnIdentifiers);
    d.recentDocuments = m_Window.recentDocuments()->documents().paths();
    return WriteUserDefaults(m_DefaultsFile, d);
}

void SettingsController::showParametersAction() { openParameters(Focus::Parameters); }

void SettingsController::openParameters(Focus focus) {
    m_ParamsVisible = true;
    // The first time, beside the main window rather than over it: placed
    // before it shows, and again once it is on the screen with its size and
    // frame settled.
    const bool place = m_Defaults.parametersWindowGeometry.empty() && !m_Params->isVisible() && !m_ParamsPlaced;
    if (place) PlaceBeside(*m_Params, m_Window);
    if (focus == Focus::Parameters)
        m_Params->show();
    else
        ShowWithoutFocus(*m_Params);
    if (place) {
        m_ParamsPlaced = true;
        if (m_Params->windowHandle()->isExposed()) {
            PlaceBeside(*m_Params, m_Window);
        } else {
            m_PlaceOnExpose = true;
            m_Params->windowHandle()->installEventFilter(this);
        }
    }
    m_Params->raise();
    // Asked for, the parameters window takes the focus; else the main window
    // keeps it, activated again as some platforms activate every window they
    // show.
    if (focus == Focus::Parameters)
        m_Params->activateWindow();
    else
        m_Window.activateWindow();
    m_Window.updateCommands();
    scheduleWrite();
}

// A run also keeps the presets from changing the set.
void SettingsController::runStarted() {
    m_RunGoing = true;
    m_Params->presetsPopUp()->setEnabled(false);
    putParametersAway();
}

void SettingsController::runFinished() {
    m_RunGoing = false;
    m_Params->presetsPopUp()->setEnabled(true);
    bringParametersBack();
}

void SettingsController::putParametersAway() {
    if (!m_Params->isVisible()) return;
    m_ParamsOrderedOut = true;
    m_Params->hide();
}

// Back in front, without the focus: the main window keeps it while the
// program has it (activated again for platforms that activate every window
// they show), and another program's window keeps it otherwise.
void SettingsController::bringParametersBack() {
    if (!m_ParamsOrderedOut || m_RunGoing || m_Window.isMinimized()) return;
    m_ParamsOrderedOut = false;
    ShowWithoutFocus(*m_Params);
    m_Params->raise();
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) m_Window.activateWindow();
    m_Window.updateCommands();
}

void SettingsController::toggleParametersAction() {
    if (m_Params->isVisible())
        m_Params->close();
    else
        showParametersAction();
}

void SettingsController::updatePresets() {
    m_Presets.rescan();
    m_Params->setPresets(m_Presets.presets(), m_Presets.presetID());
    emit presetsChanged();
}

void SettingsController::connectMenus() {
    m_Window.answerCommand(MenuTag::SavePreset, this, [this] { savePresetAction(); });
    m_Window.answerCommand(MenuTag::SavePresetAs, this, [this] { saveAsPresetAction(); });
    m_Window.answerCommand(MenuTag::DeletePreset, this, [this] { deletePresetAction(); });
    m_Window.answerCommand(MenuTag::DeleteAllPresets, this, [this] { deleteAllPresetsAction(); });
    m_Window.answerCommand(MenuTag::Preferences, this, [this] { showPreferencesAction(); });
    m_Window.answerCommand(MenuTag::ShowSettings, this, [this] { toggleParametersAction(); });
    if (QMenu* presets = m_Window.submenuForTag(MenuTag::PresetsSubmenu)) {
        fillPresetsMenu(presets, MenuTag::FirstPreset);
        // Queued: the item that chose a preset is still sending its signal.
        connect(
            this, &SettingsController::presetsChanged, presets,
            [this, presets] { fillPresetsMenu(presets, MenuTag::FirstPreset); }, Qt::QueuedConnection);
    }
}

void SettingsController::fillPresetsMenu(QMenu* menu, int firstTag) {
    menu->clear();
    const auto checked = m_Presets.presetID();
    for (size_t i = 0; i < m_Presets.presets().size(); ++i) {
        QAction* item = menu->addAction(Localized(m_Presets.presets()[i].name));
        item->setData(firstTag + static_cast<int>(i));
        item->setCheckable(true);
        item->setChecked(checked == i);
        connect(item, &QAction::triggered, this, [this, i] { selectPresetAction(static_cast<int>(i)); });
    }
}

QString SettingsController::currentPresetTitle() const {
    const auto id = m_Presets.presetID();
    return id ? Localized(m_Presets.presets()[*id].name) : QString();
}

void SettingsController::presetFailed(const char* messageKey, const QString& name) {
    QMessageBox box(QMessageBox::Critical, Text("ErrorTitle"), Text(messageKey, {name}), QMessageBox::Ok, &m_Window);
    box.button(QMessageBox::Ok)->setText(Text("OKButton"));
    box.exec();
    updatePresets();
}

void SettingsController::selectPresetAction(int index) {
    if (m_Window.inProgress()) return;
    const bool inList = index >= 0 && static_cast<size_t>(index) < m_Presets.presets().size();
    const QString title = inList ? Localized(m_Presets.presets()[static_cast<size_t>(index)].name) : QString();
    auto params = inList ? m_Presets.select(static_cast<size_t>(index)) : std::nullopt;
    if (!params) {
        presetFailed("CantSetPresetMessage", title);
        return;
    }
    m_Params->dataToField(*params);
    m_Params->setPresets(m_Presets.presets(), m_Presets.presetID());
    emit presetsChanged();
    scheduleWrite();
}

void SettingsController::savePresetAction() {
    if (!m_Presets.save(m_Params->fieldsToData())) presetFailed("CantSavePresetMessage", currentPresetTitle());
}

void SettingsController::saveAsPresetAction() {
    if (!m_Presets.available()) return;
    auto* sheet = new PresetNameSheet(
        &m_Window, QString::fromStdString(m_Presets.proposedName(LocalizedString("PresetNameTemplate"))),
        [this](const std::string& name) { return m_Presets.checkName(name); });
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::accepted, this, [this, sheet] {
        const QString name = sheet->presetName();
        if (!m_Presets.saveAs(name.toStdString(), m_Params->fieldsToData())) {
            presetFailed("CantSavePresetMessage", name);
            return;
        }
        updatePresets();
        scheduleWrite();
    });
    sheet->open();
}

void SettingsController::deletePresetAction() {
    const QString title = currentPresetTitle();
    if (!m_Presets.canChangeCurrent()) {
        presetFailed("CantDeletePresetMessage", title);
        return;
    }
    if (!AskYesNo(&m_Window, Text("ErrorTitle"), Text("DeletePresetMessage", {title}))) return;
    if (!m_Presets.remove()) {
        presetFailed("CantDeletePresetMessage", title);
        return;
    }
    updatePresets();
    scheduleWrite();
}

void SettingsController::deleteAllPresetsAction() {
    if (!AskYesNo(&m_Window, Text("ErrorTitle"), Text("DeleteAllPresetsMessage"))) return;
    if (!m_Presets.removeAll()) {
        presetFailed("CantDeleteAllPresetsMessage", {});
        return;
    }
    updatePresets();
    scheduleWrite();
}

void SettingsController::showPreferencesAction() {
    auto* sheet = new PreferencesSheet(&m_Window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setPreferences(PreferencesOfWindow(m_Defaults.preferences, m_Window.preferences()));
    sheet->setFilterCancelFlag(m_Window.filterQuestion().filterCancelFlag());
    sheet->setRestorePresets(
        [folder = m_Presets.folder(), builtIn = m_Presets.builtIn()] { return CopyBuiltInPresets(folder, builtIn); });
    connect(sheet, &QDialog::finished, this, [this, sheet](int result) {
        if (result == QDialog::Accepted) {
            m_Defaults.preferences = sheet->preferences();
            ApplyPreferences(m_Window.preferences(), m_Defaults.preferences);
            ApplyPreviewPreferences(*m_Window.previewPane(), m_Defaults.preferences);
            m_Window.filterQuestion().resetFilterCancelFlag(sheet->filterCancelFlag());
            scheduleWrite();
        }
        // Presets that the Default button put back appear in every case.
        updatePresets();
        emit preferencesChanged(m_Defaults.preferences);
    });
    sheet->open();
}
