// The parameters window: the settings of the next run on eight panes, a
// toolbar that switches panes and holds the presets pop-up. Its widgets are
// made from the control table, and it reads and loads whole parameter sets;
// it never runs anything itself.
#pragma once

#include <QWidget>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "ParameterControls.h"
#include "ParameterSet.h"
#include "PresetCommands.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QStackedWidget;
class CustomizableToolbar;
class ValueSlider;

class ParametersWindow : public QWidget {
    Q_OBJECT
public:
    explicit ParametersWindow(QWidget* parent = nullptr);

    // The set that fills keys missing from a loaded set.
    void setBuiltInParameters(ParameterSet builtIn) { m_BuiltIn = std::move(builtIn); }
    // Makes `params` whole (the caller's set gains the missing keys) and
    // loads every control from it.
    void dataToField(ParameterSet& params);
    // Every setting as the controls hold it now, disabled ones included.
    ParameterSet fieldsToData() const;

    void showPane(Pane pane);
    // A stored identifier; one that names no pane shows the current set.
    void showPaneWithIdentifier(const QString& identifier);
    QString currentPaneIdentifier() const;
    Pane currentPane() const { return m_Pane; }

    // The presets pop-up: the display names with the current one chosen
    // (none when no preset is current).
    void setPresets(const std::vector<PresetEntry>& presets, std::optional<size_t> selected);

    // For tests: the widget that edits a setting, and a pane's toolbar item.
    QWidget* control(const char* key) const;
    QCheckBox* twin(const char* key) const;
    QCheckBox* cleanUpSummary() const { return m_ZeroMain; }
    QComboBox* presetsPopUp() const { return m_Presets; }
    // The toolbar whose items the user chooses: the presets pop-up and the panes.
    CustomizableToolbar* toolbar() const { return m_ToolBar; }
    QAction* paneItem(Pane pane) const;
    QString sliderText(const char* key) const;

signals:
    void presetChosen(int index);
    // A control changed by the user, or a set was loaded.
    void changed();
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildPane(Pane pane);
    QWidget* buildCurrentSetPane();
    void addControl(const ControlInfo& info, QWidget* page);
    void boxToggled(const char* key, bool on, bool fromTwin);
    void enableGroup(const ControlGroup& group, bool on);
    void cleanUpChanged();
    void summaryClicked();
    void soundChanged(SoundControl control);
    void fitToPane();

    ParameterSet m_BuiltIn;
    CustomizableToolbar* m_ToolBar;
    QComboBox* m_Presets;
    QStackedWidget* m_Stack;
    std::array<QAction*, PaneCount> m_PaneActions{};
    Pane m_Pane = Pane::CurrentSet;
    std::map<std::string, QCheckBox*> m_Boxes;
    std::map<std::string, QCheckBox*> m_Twins;
    std::map<std::string, QButtonGroup*> m_Choices;
    std::map<std::string, QWidget*> m_ChoiceBoxes;
    std::map<std::string, int32_t> m_ChoiceValues;  // kept when no button stands for the value
    std::map<std::string, ValueSlider*> m_Sliders;
    QCheckBox* m_ZeroMain = nullptr;
};
