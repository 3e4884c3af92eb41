#include "SettingsController.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "MainWindow.h"
#include "ParametersWindow.h"
#include "PreferencesSheet.h"
#include "PresetNameSheet.h"
#include "PresetsFolder.h"
#include "PreviewPane.h"
#include "SplitView.h"
#include "UiText.h"

namespace {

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

// Where a window `width` wide stands right of `window`: moved left as far
// as it takes to stay on the screen, so none of it is out of reach.
QPoint PlaceBeside(const QWidget& window, int width) {
    const QRect frame = window.frameGeometry();
    QPoint where = frame.topRight() + QPoint(8, 0);
    if (const QScreen* screen = window.screen()) {
        const QRect available = screen->availableGeometry();
        where.setX(std::max(available.left(), std::min(where.x(), available.right() + 1 - width)));
    }
    return where;
}

// A question answered Yes or No; No is the default.
bool AskYesNo(QWidget* parent, const QString& question) {
    QMessageBox ask(QMessageBox::Question, Text("ErrorTitle"), question, QMessageBox::No | QMessageBox::Yes, parent);
    ask.button(QMessageBox::No)->setText(Text("NoButton"));
    ask.button(QMessageBox::Yes)->setText(Text("YesButton"));
    ask.setDefaultButton(QMessageBox::No);
    return ask.exec() == QMessageBox::Yes;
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
    m_Window.restoreTasks(m_Defaults.optimizeTasks);
    ApplyPreferences(m_Window.preferences(), m_Defaults.preferences);
    ApplyPreviewPreferences(*m_Window.previewPane(), m_Defaults.preferences);
    if (!m_Defaults.isZoomVisible) m_Window.previewPane()->hideZoomView(false);
    m_Window.filterQuestion().resetFilterCancelFlag(m_Defaults.filterCancelFlag);
    if (!m_Defaults.mainWindowGeometry.empty()) m_Window.restoreGeometry(FromBase64(m_Defaults.mainWindowGeometry));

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
        state.parametersWindowOpen = m_Params->isVisible();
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
    if (auto* table = m_Window.findChild<QTableView*>()) {
        connect(table->model(), &QAbstractItemModel::modelReset, this, &SettingsController::scheduleWrite);
        connect(table->model(), &QAbstractItemModel::dataChanged, this, &SettingsController::scheduleWrite);
    }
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
    return QObject::eventFilter(watched, event);
}

void SettingsController::restoreWindows() {
    // The split's panes once the window stands at its size: before that, its
    // first layout shares the height out again.
    if (auto* split = m_Window.findChild<SplitView*>(); split && m_Defaults.boxFlashHeight && m_Defaults.boxTasksHeight)
        split->setPaneHeights(
            {static_cast<int>(*m_Defaults.boxFlashHeight), static_cast<int>(*m_Defaults.boxTasksHeight)});
    if (m_ParamsVisible) showParametersAction();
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
    d.preferences = PreferencesOfWindow(d.preferences, m_Window.preferences());
    d.presetName = m_Presets.currentPreset();
    d.isVisibleParameters = m_ParamsVisible;
    d.isZoomVisible = m_Window.previewPane()->zoomVisible();
    d.filterCancelFlag = m_Window.filterQuestion().filterCancelFlag();
    d.mainWindowGeometry = ToBase64(m_Window.saveGeometry());
    d.optimizationParameters = m_Params->fieldsToData();
    d.currentPane = m_Params->currentPaneIdentifier().toStdString();
    d.parametersWindowGeometry = ToBase64(m_Params->saveGeometry());
    return WriteUserDefaults(m_DefaultsFile, d);
}

void SettingsController::showParametersAction() {
    m_ParamsVisible = true;
    // The first time, beside the main window rather than over it.
    // (once shown, when its layout has settled its width).
    const bool place = m_Defaults.parametersWindowGeometry.empty() && !m_Params->isVisible() && !m_ParamsPlaced;
    m_Params->show();
    if (place) {
        m_Params->move(PlaceBeside(m_Window, m_Params->frameGeometry().width()));
        m_ParamsPlaced = true;
    }
    m_Params->raise();
    m_Params->activateWindow();
    m_Window.updateCommands();
    scheduleWrite();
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
    if (!AskYesNo(&m_Window, Text("DeletePresetMessage", {title}))) return;
    if (!m_Presets.remove()) {
        presetFailed("CantDeletePresetMessage", title);
        return;
    }
    updatePresets();
    scheduleWrite();
}

void SettingsController::deleteAllPresetsAction() {
    if (!AskYesNo(&m_Window, Text("DeleteAllPresetsMessage"))) return;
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
