/*
 * Builds the settings window from the control table and keeps its widgets in step with one
 * another. Each pane gets a stacked page of the table's controls for it, and a current-set page
 * holds twin check boxes of the group switch boxes plus a clean-up summary; every widget is filed
 * in a map by setting key. A user click mirrors a box and its twin, enables a group's dependents,
 * refreshes the summary or applies the sound rule, then emits changed. dataToField loads a whole
 * set into the controls and fieldsToData reads every control back, so callers trade only complete
 * parameter sets.
 */
#include "ParametersWindow.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>
#include <climits>

#include "CustomizableToolbar.h"
#include "DataFolders.h"
#include "ParameterHelp.h"
#include "ParameterRanges.h"
#include "ToolbarItems.h"
#include "UiText.h"
#include "ValueSlider.h"

namespace {

const ParameterRange* FindRange(std::string_view key) {
    for (const ParameterRange& range : ParameterRanges)
        if (key == range.key) return &range;
    return nullptr;
}

// Null for any box that is not a group switch.
const ControlGroup* GroupOfBox(std::string_view key) {
    for (const ControlGroup& group : ControlGroups)
        if (key == group.box) return &group;
    return nullptr;
}

// From the resources; none when they are missing, and the item then shows
// its label instead.
QIcon PaneIcon(const PaneInfo& info) {
    const QString file =
        QString::fromStdString((ResourcesFolder() / "Icons" / "Panes" / (std::string(info.icon) + ".png")).string());
    return QFileInfo::exists(file) ? QIcon(file) : QIcon();
}

// A setting's help as a tool tip, word-wrapped (rich text is).
QString HelpTip(const std::string& key) {
    return Qt::convertFromPlainText(QString::fromStdString(ParameterHelp(key)), Qt::WhiteSpaceNormal);
}

// Off, and any value the switch does not list, map to unchecked.
Qt::CheckState QtState(CheckState state) {
    switch (state) {
        case CheckState::On: return Qt::Checked;
        case CheckState::Mixed: return Qt::PartiallyChecked;
        case CheckState::Off: break;
    }
    return Qt::Unchecked;
}

}  // namespace

// The pages must exist before the pane actions, and showPane runs last because it needs the stack,
// the checked action and the focus widgets.
ParametersWindow::ParametersWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ParametersWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);

    m_ToolBar = new CustomizableToolbar({}, ParametersToolbarDescription(), this);
    // Small icons only, the pane's name in the tool tip and the window title.
    m_ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_ToolBar->setIconSize(QSize(24, 24));
    // Label and pop-up are one widget, wrapped in a QWidgetAction so the customizable toolbar can
    // hold it like any other item.
    auto* presets = new QWidget(m_ToolBar);
    auto* presetsRow = new QHBoxLayout(presets);
    presetsRow->setContentsMargins(6, 0, 4, 0);
    presetsRow->addWidget(new QLabel(Text(PresetsItemTexts.labelKey), presets));
    m_Presets = new QComboBox(presets);
    m_Presets->setMinimumWidth(150);
    m_Presets->setToolTip(Text(PresetsItemTexts.tooltipKey));
    m_Presets->setPlaceholderText(Text("NoPresetTitle"));
    presetsRow->addWidget(m_Presets);
    connect(m_Presets, &QComboBox::activated, this, &ParametersWindow::presetChosen);
    auto* presetsItem = new QWidgetAction(m_ToolBar);
    presetsItem->setDefaultWidget(presets);
    presetsItem->setText(Text(PresetsItemTexts.labelKey));
    m_ToolBar->addItem(PresetsItemIdentifier, presetsItem, Text(PresetsItemTexts.paletteKey));

    // A QActionGroup is exclusive by default, so checking one pane's item unchecks the previous
    // one.
    auto* panes = new QActionGroup(this);
    m_Stack = new QStackedWidget(this);
    // The current-set pane shows twins of boxes that the other panes make.
    std::array<QWidget*, PaneCount> pages{};
    // Pages are stored by pane number, so a pane's stack index equals its enum value; the
    // current-set page takes slot 0 and is built after the others.
    for (const PaneInfo& info : Panes)
        if (info.pane != Pane::CurrentSet) pages[static_cast<size_t>(info.pane)] = buildPane(info.pane);
    pages[0] = buildCurrentSetPane();
    for (QWidget* page : pages) m_Stack->addWidget(page);
    for (const PaneInfo& info : Panes) {
        auto* action = new QAction(PaneIcon(info), Text(info.labelKey), m_ToolBar);
        action->setCheckable(true);
        action->setToolTip(Text(info.labelKey));
        panes->addAction(action);
        const Pane pane = info.pane;
        connect(action, &QAction::triggered, this, [this, pane] { showPane(pane); });
        m_ToolBar->addItem(info.identifier, action, Text(info.labelKey));
        m_PaneActions[static_cast<size_t>(pane)] = action;
    }
    m_ToolBar->setDefaultItems();
    layout->addWidget(m_ToolBar);
    layout->addWidget(m_Stack);
    // Wide enough for the whole toolbar, so no item hides in its overflow.
    const auto fitToolbar = [this] { setMinimumWidth(m_ToolBar->sizeHint().width()); };
    fitToolbar();
    connect(m_ToolBar, &CustomizableToolbar::itemsChanged, this, fitToolbar);
    showPane(Pane::CurrentSet);
}

// The table's controls for this pane in table order; the stretch keeps them at the top of the
// page.
QWidget* ParametersWindow::buildPane(Pane pane) {
    auto* page = new QWidget(m_Stack);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 12);
    for (const ControlInfo& info : Controls)
        if (info.pane == pane) addControl(info, page);
    column->addStretch(1);
    return page;
}

void ParametersWindow::addControl(const ControlInfo& info, QWidget* page) {
    auto* column = static_cast<QVBoxLayout*>(page->layout());
    const std::string key = info.key;
    switch (info.kind) {
        case ControlKind::Box: {
            auto* box = new QCheckBox(Text(info.labelKey), page);
            // Filed by key; control(), the twin handlers, dataToField and fieldsToData all reach
            // the box through this map.
            m_Boxes[key] = box;
            // A group's switch box stands out above the controls it enables.
            if (GroupOfBox(key) != nullptr) {
                QFont bold = box->font();
                bold.setBold(true);
                box->setFont(bold);
            } else {
                box->setContentsMargins(18, 0, 0, 0);
            }
            // clicked comes only from the user, never from setChecked, so loading a set in
            // dataToField does not run this handler.
            connect(box, &QCheckBox::clicked, this, [this, key, box] {
                boxToggled(key.c_str(), box->isChecked(), false);
                emit changed();
            });
            column->addWidget(box);
            break;
        }
        case ControlKind::Choice: {
            auto* frame = new QGroupBox(Text(info.labelKey), page);
            auto* buttons = new QButtonGroup(frame);
            auto* rows = new QVBoxLayout(frame);
            for (size_t i = 0; i < info.choices.size(); ++i) {
                auto* button = new QRadioButton(Text(info.choices[i]), frame);
                // Button ids are choice indexes, so the id clicked is the value stored: clicking
                // the third button stores 2.
                buttons->addButton(button, static_cast<int>(i));
                rows->addWidget(button);
            }
            connect(buttons, &QButtonGroup::idClicked, this, [this, key](int id) {
                m_ChoiceValues[key] = id;
                emit changed();
            });
            m_Choices[key] = buttons;
            m_ChoiceBoxes[key] = frame;
            column->addWidget(frame);
            break;
        }
        case ControlKind::Slider:
        case ControlKind::DoubleSlider: {
            const ParameterRange* range = FindRange(key);
            // Without a range entry the slider spans 0 to 100; the table's bounds are cast to int.
            auto* slider = new ValueSlider(Text(info.labelKey), range ? static_cast<int>(range->min) : 0,
                                           range ? static_cast<int>(range->max) : 100, page);
            if (info.unitKey != nullptr) slider->setUnit(Text(info.unitKey));
            m_Sliders[key] = slider;
            // Bitrate and frequency edits apply the sound rule before changed is emitted.
            connect(slider, &ValueSlider::valueEdited, this, [this, key] {
                if (key == SoundsBitrateKey) soundChanged(SoundControl::Bitrate);
                if (key == SoundsFrequencyKey) soundChanged(SoundControl::Frequency);
                emit changed();
            });
            column->addWidget(slider);
            break;
        }
    }
    // What the setting acts on, so that a user who sees no change knows why.
    control(info.key)->setToolTip(HelpTip(key));
    // Qt calls slots in connection order, so these extra handlers run after the general one above
    // has mirrored the twin and emitted changed.
    if (key == SoundsMonoKey)
        connect(m_Boxes[key], &QCheckBox::clicked, this, [this] { soundChanged(SoundControl::None); });
    if (std::find(CleanUpKeys.begin(), CleanUpKeys.end(), std::string_view(key)) != CleanUpKeys.end())
        connect(m_Boxes[key], &QCheckBox::clicked, this, &ParametersWindow::cleanUpChanged);
}

// A twin of each group switch box, in group order, with the original's help tip.
QWidget* ParametersWindow::buildCurrentSetPane() {
    auto* page = new QWidget(m_Stack);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(new QLabel(Text("CurrentSetExplanation"), page));
    for (const ControlGroup& group : ControlGroups) {
        const std::string key = group.box;
        auto* twin = new QCheckBox(Text(FindControl(group.box)->labelKey), page);
        twin->setToolTip(HelpTip(key));
        m_Twins[key] = twin;
        connect(twin, &QCheckBox::clicked, this, [this, key, twin] {
            boxToggled(key.c_str(), twin->isChecked(), true);
            emit changed();
        });
        column->addWidget(twin);
        if (key == AllToSpriteKey) {
            // The summary of the four clean-up boxes sits after the file's own settings.
            m_ZeroMain = new QCheckBox(Text("CleanUpLabel"), page);
            connect(m_ZeroMain, &QCheckBox::clicked, this, [this] {
                summaryClicked();
                emit changed();
            });
            column->addWidget(m_ZeroMain);
        }
    }
    column->addStretch(1);
    return page;
}

// Copies the new state to the other member of the pair; setChecked emits no clicked, so this
// cannot loop. The group then follows the real box, which is in step by now.
void ParametersWindow::boxToggled(const char* key, bool on, bool fromTwin) {
    QCheckBox* other = fromTwin ? m_Boxes[key] : (m_Twins.count(key) ? m_Twins[key] : nullptr);
    if (other != nullptr) other->setChecked(on);
    if (const ControlGroup* group = GroupOfBox(key)) enableGroup(*group, m_Boxes[key]->isChecked());
}

// Dependents that name no known control are skipped; disabled controls keep their values, and
// fieldsToData still reads them.
void ParametersWindow::enableGroup(const ControlGroup& group, bool on) {
    for (const char* dependent : group.dependents) {
        if (QWidget* widget = control(dependent)) widget->setEnabled(on);
    }
}

// Tristate is allowed only while the summary is mixed, so once it is on or off a user click on it
// can only toggle between those two.
void ParametersWindow::cleanUpChanged() {
    std::array<bool, 4> boxes{};
    for (size_t i = 0; i < CleanUpKeys.size(); ++i) boxes[i] = m_Boxes[CleanUpKeys[i]]->isChecked();
    const CheckState state = CleanUpSummary(boxes);
    m_ZeroMain->setTristate(state == CheckState::Mixed);
    m_ZeroMain->setCheckState(QtState(state));
}

// Applies the summary to all four boxes with setChecked, which emits no clicked, so cleanUpChanged
// is not re-entered.
void ParametersWindow::summaryClicked() {
    // A click that lands on the mixed state counts as off.
    const bool on = CleanUpFromSummary(m_ZeroMain->checkState() == Qt::Checked ? CheckState::On : CheckState::Off);
    m_ZeroMain->setTristate(false);
    m_ZeroMain->setChecked(on);
    for (const char* key : CleanUpKeys) m_Boxes[key]->setChecked(on);
}

// For an edited slider ApplySoundRule may adjust the copy, and only sliders whose value differs
// are written back; with None (the mono box, a load) only the value texts are refreshed.
void ParametersWindow::soundChanged(SoundControl control) {
    ValueSlider* bitrate = m_Sliders[SoundsBitrateKey];
    ValueSlider* frequency = m_Sliders[SoundsFrequencyKey];
    SoundSettings sound{static_cast<int32_t>(bitrate->value()), static_cast<int32_t>(frequency->value()),
                        m_Boxes[SoundsMonoKey]->isChecked()};
    if (control != SoundControl::None) {
        ApplySoundRule(sound, control);
        if (sound.bitrate != static_cast<int32_t>(bitrate->value())) bitrate->setValue(sound.bitrate);
        if (sound.frequency != static_cast<int32_t>(frequency->value())) frequency->setValue(sound.frequency);
    }
    bitrate->setValueText(QString::number(SoundBitrateText(sound)));
    frequency->setValueText(QString::number(SoundFrequencyText(sound.frequency)));
}

void ParametersWindow::dataToField(ParameterSet& params) {
    // Completed first, so every Get below finds its key; the caller's set is replaced by the
    // completed one.
    params = CompletedParameters(std::move(params), m_BuiltIn);
    for (const ControlInfo& info : Controls) {
        const std::string key = info.key;
        switch (info.kind) {
            case ControlKind::Box:
                m_Boxes[key]->setChecked(params.GetBool(info.key));
                if (m_Twins.count(key)) m_Twins[key]->setChecked(params.GetBool(info.key));
                break;
            case ControlKind::Choice: {
                const int32_t value = params.GetInt(info.key);
                m_ChoiceValues[key] = value;
                QButtonGroup* buttons = m_Choices[key];
                // A value with no button unchecks the group; an exclusive group will not uncheck
                // its checked button, so exclusivity is lifted for that one call. The value stays
                // in m_ChoiceValues, so fieldsToData hands it back unchanged.
                if (QAbstractButton* button = buttons->button(value)) {
                    button->setChecked(true);
                } else if (QAbstractButton* checked = buttons->checkedButton()) {
                    buttons->setExclusive(false);
                    checked->setChecked(false);
                    buttons->setExclusive(true);
                }
                break;
            }
            case ControlKind::Slider: m_Sliders[key]->setValue(params.GetInt(info.key)); break;
            case ControlKind::DoubleSlider: m_Sliders[key]->setValue(params.GetDouble(info.key)); break;
        }
    }
    // Setting values emits no clicked, so the derived state is refreshed here by hand: group
    // enabling, the clean-up summary and the sound texts, then one changed.
    for (const ControlGroup& group : ControlGroups) enableGroup(group, m_Boxes[group.box]->isChecked());
    cleanUpChanged();
    soundChanged(SoundControl::None);
    emit changed();
}

// A fresh set with one key per table control; lookups use at() because this method is const.
ParameterSet ParametersWindow::fieldsToData() const {
    ParameterSet params;
    for (const ControlInfo& info : Controls) {
        const std::string key = info.key;
        switch (info.kind) {
            case ControlKind::Box: params.Set(info.key, m_Boxes.at(key)->isChecked()); break;
            case ControlKind::Choice:
                // A choice never loaded or clicked reads as 0.
                params.Set(info.key, m_ChoiceValues.count(key) ? m_ChoiceValues.at(key) : 0);
                break;
            case ControlKind::Slider: {
                const double value = m_Sliders.at(key)->value();
                // Clamped to the int32 range before the cast, since converting an out-of-range
                // double to an integer is undefined; 3.0e9 becomes 2147483647.
                params.Set(info.key, static_cast<int32_t>(std::clamp(value, double(INT32_MIN), double(INT32_MAX))));
                break;
            }
            case ControlKind::DoubleSlider: params.Set(info.key, m_Sliders.at(key)->value()); break;
        }
    }
    return params;
}

// The pane's item is checked here too, so a pane shown by code and not by a click also marks its
// toolbar item.
void ParametersWindow::showPane(Pane pane) {
    m_Pane = pane;
    const PaneInfo& info = Panes[static_cast<size_t>(pane)];
    setWindowTitle(Text("ParametersWindowTitle", {Text(info.labelKey)}));
    m_Stack->setCurrentIndex(static_cast<int>(pane));
    m_PaneActions[static_cast<size_t>(pane)]->setChecked(true);
    fitToPane();
    (pane == Pane::CurrentSet ? m_Twins : m_Boxes).at(info.focusKey)->setFocus();
}

// The window takes the height of the pane shown, keeping its top edge, and
// can then be resized in width only.
void ParametersWindow::fitToPane() {
    // Pages not shown get an Ignored vertical policy, so the stack's size hint follows the current
    // page alone.
    for (int i = 0; i < m_Stack->count(); ++i)
        m_Stack->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                          i == m_Stack->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_Stack->adjustSize();
    layout()->activate();
    // The layout's hint covers the toolbar plus the page; setting both minimum and maximum height
    // to it locks the height.
    const int height = layout()->sizeHint().height();
    setMinimumHeight(height);
    setMaximumHeight(height);
    resize(width(), height);
}

void ParametersWindow::showPaneWithIdentifier(const QString& identifier) {
    showPane(PaneOfIdentifier(identifier.toStdString()));
}

QString ParametersWindow::currentPaneIdentifier() const {
    // Panes is indexed by pane value, the same order the stack and m_PaneActions use.
    return QString::fromLatin1(Panes[static_cast<size_t>(m_Pane)].identifier);
}

void ParametersWindow::setPresets(const std::vector<PresetEntry>& presets, std::optional<size_t> selected) {
    // The pop-up's signals are blocked while it is refilled; index -1 selects nothing, so the
    // placeholder text shows.
    const QSignalBlocker quiet(m_Presets);
    m_Presets->clear();
    for (const PresetEntry& entry : presets) m_Presets->addItem(QString::fromStdString(LocalizedString(entry.name)));
    m_Presets->setCurrentIndex(selected ? static_cast<int>(*selected) : -1);
}

// Searches boxes, then choice frames, then sliders; null for a key in none of them. For a choice
// the frame is returned, not its buttons.
QWidget* ParametersWindow::control(const char* key) const {
    const std::string name = key;
    if (auto box = m_Boxes.find(name); box != m_Boxes.end()) return box->second;
    if (auto choice = m_ChoiceBoxes.find(name); choice != m_ChoiceBoxes.end()) return choice->second;
    if (auto slider = m_Sliders.find(name); slider != m_Sliders.end()) return slider->second;
    return nullptr;
}

QCheckBox* ParametersWindow::twin(const char* key) const {
    const auto found = m_Twins.find(key);
    return found == m_Twins.end() ? nullptr : found->second;
}

QAction* ParametersWindow::paneItem(Pane pane) const { return m_PaneActions[static_cast<size_t>(pane)]; }

QString ParametersWindow::sliderText(const char* key) const {
    const auto found = m_Sliders.find(key);
    return found == m_Sliders.end() ? QString() : found->second->valueText();
}

void ParametersWindow::closeEvent(QCloseEvent* event) {
    // closed is emitted before the base handler accepts the event.
    emit closed();
    QWidget::closeEvent(event);
}
