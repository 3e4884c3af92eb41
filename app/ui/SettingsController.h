// What the main window keeps between launches and the settings around it:
// the user defaults (read at start-up, written soon after each change, at
// logout and at quit), the parameters window, the presets commands with
// their name sheet, and the preferences sheet.
#pragma once

#include <QObject>
#include <filesystem>

#include "PresetCommands.h"
#include "UserDefaults.h"

class MainWindow;
class ParametersWindow;
class QMenu;
class QTimer;

class SettingsController : public QObject {
    Q_OBJECT
public:
    // Reads the defaults at `defaultsFile` into the window and sets up the
    // parameters window. `presetsFolder` empty: presets are unavailable.
    SettingsController(MainWindow& window, std::filesystem::path defaultsFile, std::filesystem::path presetsFolder,
                       std::filesystem::path builtInPresets);
    ~SettingsController() override;

    ParametersWindow* parametersWindow() const { return m_Params; }
    const PresetCommands& presets() const { return m_Presets; }
    const UserDefaults& defaults() const { return m_Defaults; }
    // Once the main window is shown: gives its split the stored pane
    // heights, and shows the parameters window when it was open at the last
    // quit, the main window keeping the focus.
    void restoreWindows();
    // The presets as menu items (checked: the current one), tagged by index
    // from `firstTag`, each choosing its preset.
    void fillPresetsMenu(QMenu* menu, int firstTag);

public slots:
    void selectPresetAction(int index);
    void savePresetAction();
    void saveAsPresetAction();
    void deletePresetAction();
    void deleteAllPresetsAction();
    void showPreferencesAction();
    void showParametersAction();
    // The view menu's item: shows the parameters window, or closes it when open.
    void toggleParametersAction();
    // Gathers the state of the windows and writes the defaults now.
    bool writeDefaults();
    // Writes them a moment later, once a burst of changes has settled.
    void scheduleWrite();

signals:
    // The presets list or the current preset changed.
    void presetsChanged();
    // The preferences sheet ended (also when cancelled): the zoom preview
    // takes its interpolation and update speed from here.
    void preferencesChanged(const Preferences& preferences);

private:
    // The presets' and the preferences' items of the main menu.
    void connectMenus();
    // Which window has the focus once the parameters window is open.
    enum class Focus { Parameters, Main };
    // Shows the parameters window in front, beside the main window the
    // first time.
    void openParameters(Focus focus);
    void updatePresets();
    void presetFailed(const char* messageKey, const QString& name);
    QString currentPresetTitle() const;
    void runStarted();
    void runFinished();
    // A run and a minimised main window each put the open parameters window
    // away; it comes back once neither does.
    void putParametersAway();
    void bringParametersBack();
    bool eventFilter(QObject* watched, QEvent* event) override;

    MainWindow& m_Window;
    std::filesystem::path m_DefaultsFile;
    UserDefaults m_Defaults;
    PresetCommands m_Presets;
    ParametersWindow* m_Params;  // a window of the main window, which owns it
    bool m_ParamsVisible = true;
    bool m_ParamsPlaced = false;
    bool m_PlaceOnExpose = false;
    bool m_ParamsOrderedOut = false;  // put away, open all the same
    bool m_RunGoing = false;
    QTimer* m_WriteSoon;
};
