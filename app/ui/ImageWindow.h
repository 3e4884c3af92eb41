// A window without title bar or frame whose transparent parts show what lies
// behind it (the about box); a click anywhere in it is reported.
#pragma once

#include <QWidget>

class ImageWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImageWindow(QWidget* parent = nullptr);

    void setCanBecomeKeyWindow(bool canBecomeKey);
    bool canBecomeKeyWindow() const { return m_CanBecomeKey; }

signals:
    void mouseDownAction(QPoint position);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_CanBecomeKey = true;
};
