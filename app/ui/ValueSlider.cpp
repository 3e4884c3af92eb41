/*
 * Keeps the exact double it was given, while the slider shows the value rounded and clamped to its
 * range; only the user's moves replace it with the slider's whole-number position.
 */
#include "ValueSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

ValueSlider::ValueSlider(const QString& title, int minimum, int maximum, QWidget* parent)
    : QWidget(parent),
      m_Title(new QLabel(title, this)),
      m_Slider(new QSlider(Qt::Horizontal, this)),
      m_Text(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_Title->setMinimumWidth(170);
    m_Text->setMinimumWidth(70);
    m_Slider->setRange(minimum, maximum);
    m_Slider->setMinimumWidth(200);
    row->addWidget(m_Title);
    row->addWidget(m_Slider, 1);
    row->addWidget(m_Text);
    // The user's move overwrites m_Value with the integer position and reports it as an edit.
    connect(m_Slider, &QSlider::valueChanged, this, [this](int position) {
        m_Value = position;
        setValueText({});
        emit valueEdited(m_Value);
    });
    setValue(minimum);
}

void ValueSlider::setValue(double value) {
    m_Value = value;
    // Without the blocker, the valueChanged handler would replace the exact value with the rounded
    // position and emit an edit.
    const QSignalBlocker quiet(m_Slider);
    const double position = std::isnan(value) ? m_Slider->minimum() : std::round(value);
    // NaN shows at the minimum. 7.6 on a 0 to 5 slider puts the handle at 5, while value() still
    // returns 7.6.
    m_Slider->setValue(static_cast<int>(std::clamp<double>(position, m_Slider->minimum(), m_Slider->maximum())));
    setValueText({});
}

void ValueSlider::setValueText(const QString& text) {
    // An empty text shows the value with up to 6 significant digits.
    const QString shown = text.isEmpty() ? QString::number(m_Value, 'g', 6) : text;
    m_Text->setText(m_Unit.isEmpty() ? shown : shown + " " + m_Unit);
}

QString ValueSlider::valueText() const { return m_Text->text(); }
