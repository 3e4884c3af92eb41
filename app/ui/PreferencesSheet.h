// The preferences sheet: the output suffix, the end-of-run behaviour, the
// zoom preview's settings, whether a click on a previewed movie may open an
// address, the remembered answer about graphic filters, and a Default button
// that puts the built-in presets back.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "UserDefaults.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class PreferencesSheet : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesSheet(QWidget* parent);

    void setPreferences(const Preferences& preferences);
    Preferences preferences() const;
    // The remembered answer to the graphic-filter question; Forget clears it.
    void setFilterCancelFlag(std::optional<bool> flag);
    std::optional<bool> filterCancelFlag() const { return m_FilterFlag; }
    // What the Default button does; false shows its failure.
    void setRestorePresets(std::function<bool()> restore) { m_Restore = std::move(restore); }

    QLineEdit* suffixField() const { return m_Suffix; }
    QCheckBox* hideWindowBox() const { return m_HideOptWindow; }
    QCheckBox* onlyIfNoErrorsBox() const { return m_OnlyIfNoErrors; }
    QCheckBox* allowURLBox() const { return m_AllowURL; }
    QPushButton* forgetButton() const { return m_Forget; }
    QPushButton* defaultButton() const { return m_Default; }

public slots:
    void okAction();
    void defaultAction();
    void forgetFilterAnswerAction();

private:
    void hideOptWindowAction();
    void showFilterFlag();

    QLineEdit* m_Suffix;
    QCheckBox* m_HideOptWindow;
    QCheckBox* m_OnlyIfNoErrors;
    QCheckBox* m_ShowDebugger;
    QCheckBox* m_DeleteTask;
    QCheckBox* m_ShowInfo;
    QComboBox* m_Interpolation;
    QSlider* m_UpdateSpeed;
    QCheckBox* m_AllowURL;
    QLabel* m_FilterAnswer;
    QPushButton* m_Forget;
    QPushButton* m_Default;
    std::optional<bool> m_FilterFlag;
    std::function<bool()> m_Restore;
};
