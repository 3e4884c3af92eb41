/*
 * A window-modal dialog that edits the application preferences: setPreferences loads a Preferences
 * value into the controls and preferences() reads them back. OK accepts only when the file suffix
 * is valid, Cancel rejects, and the default button calls a restore callback, reporting an error
 * when there is none or it fails. The stored answer to the filter question is shown as text, and
 * Forget clears it within the sheet.
 */
#include "PreferencesSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include "UiText.h"

namespace {

// The zoom preview's interpolation settings, by stored index.
constexpr const char* InterpolationKeys[] = {"InterpolationNone", "InterpolationLow", "InterpolationHigh"};
// Bounds of the zoom update-speed slider; QSlider pulls any value set outside them back into
// range.
constexpr int SlowestUpdate = 0;
constexpr int FastestUpdate = 5;

}  // namespace

PreferencesSheet::PreferencesSheet(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text("PreferencesTitle"));
    // Window-modal, so it blocks only its parent window.
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    column->addLayout(form);

    m_Suffix = new QLineEdit(this);
    form->addRow(Text("FileSuffixLabel"), m_Suffix);
    m_HideOptWindow = new QCheckBox(Text("HideOptWindowLabel"), this);
    m_OnlyIfNoErrors = new QCheckBox(Text("OnlyIfNoErrorsLabel"), this);
    m_ShowDebugger = new QCheckBox(Text("ShowDebuggerLabel"), this);
    m_DeleteTask = new QCheckBox(Text("DeleteTaskLabel"), this);
    m_ShowInfo = new QCheckBox(Text("ShowInfoLabel"), this);
    form->addRow(QString(), m_HideOptWindow);
    // The option that refines the one above sits under its text, set in by
    // the width of a check box and its spacing.
    auto* refinement = new QHBoxLayout;
    const int indent =
        style()->pixelMetric(QStyle::PM_IndicatorWidth) + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    refinement->setContentsMargins(indent, 0, 0, 0);
    refinement->addWidget(m_OnlyIfNoErrors);
    form->addRow(QString(), refinement);
    for (QCheckBox* box : {m_ShowDebugger, m_DeleteTask, m_ShowInfo}) form->addRow(QString(), box);
    // toggled fires on setChecked as well as on clicks, so loaded values also update the
    // refinement's enabled state.
    connect(m_HideOptWindow, &QCheckBox::toggled, this, &PreferencesSheet::hideOptWindowAction);

    m_Interpolation = new QComboBox(this);
    for (const char* key : InterpolationKeys) m_Interpolation->addItem(Text(key));
    form->addRow(Text("InterpolationLabel"), m_Interpolation);
    m_UpdateSpeed = new QSlider(Qt::Horizontal, this);
    m_UpdateSpeed->setRange(SlowestUpdate, FastestUpdate);
    m_UpdateSpeed->setTickPosition(QSlider::TicksBelow);
    form->addRow(Text("UpdateSpeedLabel"), m_UpdateSpeed);
    m_AllowURL = new QCheckBox(Text("AllowURLLabel"), this);
    m_AllowURL->setToolTip(Text("AllowURLTooltip"));
    form->addRow(QString(), m_AllowURL);

    auto* filterRow = new QHBoxLayout;
    m_FilterAnswer = new QLabel(this);
    m_Forget = new QPushButton(Text("ForgetAnswerButton"), this);
    filterRow->addWidget(m_FilterAnswer, 1);
    filterRow->addWidget(m_Forget);
    form->addRow(Text("FilterAnswerLabel"), filterRow);
    connect(m_Forget, &QPushButton::clicked, this, &PreferencesSheet::forgetFilterAnswerAction);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Text("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text("CancelButton"));
    // A ResetRole button neither accepts nor rejects the dialog; its click only runs
    // defaultAction.
    m_Default = buttons->addButton(Text("DefaultPresetsButton"), QDialogButtonBox::ResetRole);
    m_Default->setToolTip(Text("DefaultPresetsTooltip"));
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesSheet::okAction);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_Default, &QPushButton::clicked, this, &PreferencesSheet::defaultAction);
    // Starts from a default-constructed Preferences, so every control has a value before the owner
    // loads real ones.
    setPreferences({});
    showFilterFlag();
}

void PreferencesSheet::setPreferences(const Preferences& preferences) {
    m_Suffix->setText(QString::fromStdString(preferences.fileSuffix));
    m_HideOptWindow->setChecked(preferences.hideOptWindow);
    m_OnlyIfNoErrors->setChecked(preferences.hideIfNoErrors);
    m_ShowDebugger->setChecked(preferences.showDebugger);
    m_DeleteTask->setChecked(preferences.deleteTask);
    m_ShowInfo->setChecked(preferences.showInfo);
    // A stored index out of range is clamped to the list: 7 shows the last entry, -1 the first.
    m_Interpolation->setCurrentIndex(
        std::clamp<int>(preferences.zoomImageInterpolation, 0, static_cast<int>(std::size(InterpolationKeys)) - 1));
    m_UpdateSpeed->setValue(preferences.zoomImageUpdateSpeed);
    m_AllowURL->setChecked(preferences.allowURL);
    // Called by hand because toggled is not emitted when the box's state does not change.
    hideOptWindowAction();
}

Preferences PreferencesSheet::preferences() const {
    // Braced in the order of the Preferences fields; the field order must match this list.
    return {m_Suffix->text().toStdString(),  m_HideOptWindow->isChecked(), m_OnlyIfNoErrors->isChecked(),
            m_ShowDebugger->isChecked(),     m_DeleteTask->isChecked(),    m_ShowInfo->isChecked(),
            m_Interpolation->currentIndex(), m_UpdateSpeed->value(),       m_AllowURL->isChecked()};
}

// The second box counts only while the first is on; its state is kept.
void PreferencesSheet::hideOptWindowAction() { m_OnlyIfNoErrors->setEnabled(m_HideOptWindow->isChecked()); }

void PreferencesSheet::setFilterCancelFlag(std::optional<bool> flag) {
    m_FilterFlag = flag;
    showFilterFlag();
}

void PreferencesSheet::showFilterFlag() {
    // No answer shows the ask text; true means cancel, false continue; Forget is enabled only
    // while an answer is stored.
    m_FilterAnswer->setText(Text(!m_FilterFlag   ? "FilterAnswerAsk"
                                 : *m_FilterFlag ? "FilterAnswerCancel"
                                                 : "FilterAnswerContinue"));
    m_Forget->setEnabled(m_FilterFlag.has_value());
}

// Forgetting shows the ask text again and disables the button.
void PreferencesSheet::forgetFilterAnswerAction() { setFilterCancelFlag(std::nullopt); }

void PreferencesSheet::okAction() {
    // An invalid suffix keeps the sheet open, warns, and puts focus back in the field.
    if (!IsValidFileSuffix(m_Suffix->text().toStdString())) {
        QMessageBox box(QMessageBox::Warning, Text("PreferencesTitle"), Text("BadSuffixTitle"), QMessageBox::Ok, this);
        box.setInformativeText(Text("BadSuffixMessage"));
        box.button(QMessageBox::Ok)->setText(Text("OKButton"));
        box.exec();
        m_Suffix->setFocus();
        return;
    }
    accept();
}

void PreferencesSheet::defaultAction() {
    // An unset callback, or one returning false, leads to the error box; true ends quietly.
    if (m_Restore && m_Restore()) return;
    QMessageBox box(QMessageBox::Critical, Text("Error."),
                    Text("Can't set default optimization parameters, please re-install Trevasse."), QMessageBox::Ok,
                    this);
    box.button(QMessageBox::Ok)->setText(Text("OKButton"));
    box.exec();
}
