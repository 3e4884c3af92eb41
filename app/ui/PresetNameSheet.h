// The sheet that asks for the name of a new preset. It refuses what cannot
// be a preset's name, and asks before a name replaces an existing preset.
#pragma once

#include <QDialog>
#include <functional>

#include "PresetCommands.h"

class QLineEdit;
class QPushButton;

class PresetNameSheet : public QDialog {
    Q_OBJECT
public:
    // `check` judges a typed name (the presets commands' rules).
    PresetNameSheet(QWidget* parent, const QString& proposed, std::function<PresetNameCheck(const std::string&)> check);

    QString presetName() const;
    QLineEdit* nameField() const { return m_Name; }
    QPushButton* okButton() const { return m_OK; }

public slots:
    void okAction();

private:
    // Shows why a name is refused; the sheet stays open.
    void refuse(const char* titleKey, const char* messageKey);

    QLineEdit* m_Name;
    QPushButton* m_OK;
    std::function<PresetNameCheck(const std::string&)> m_Check;
};
