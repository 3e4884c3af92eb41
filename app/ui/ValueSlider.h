// A slider with its caption and the number it stands for. It keeps the value
// it was given as a double, so a set loaded and read back is unchanged even
// where the value lies between the slider's steps or outside its range; only
// the user's moves replace it with the slider's position.
#pragma once

#include <QWidget>

class QLabel;
class QSlider;

class ValueSlider : public QWidget {
    Q_OBJECT
public:
    ValueSlider(const QString& title, int minimum, int maximum, QWidget* parent = nullptr);

    double value() const { return m_Value; }
    // Sets the value without signalling an edit.
    void setValue(double value);
    // The text beside the slider; by default the value itself.
    void setValueText(const QString& text);
    QString valueText() const;
    QString unit() const { return m_Unit; }
    void setUnit(const QString& unit) { m_Unit = unit; }
    QSlider* slider() const { return m_Slider; }

signals:
    void valueEdited(double value);

private:
    QLabel* m_Title;
    QSlider* m_Slider;
    QLabel* m_Text;
    QString m_Unit;
    double m_Value = 0;
};
