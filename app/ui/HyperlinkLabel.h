// A text that behaves as a hyperlink: drawn in its colour (blue unless set),
// underlined while the mouse is over it, and on release either runs its
// action or opens its address (its own text when it has none).
#pragma once

#include <QColor>
#include <QCursor>
#include <QLabel>
#include <functional>
#include <optional>

class HyperlinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit HyperlinkLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setLinkURL(const QString& url) { m_URL = url; }
    const QString& linkURL() const { return m_URL; }
    void setHilitedColor(const QColor& color) {
        m_Hilited = color;
        update();
    }
    void setNormalColor(const QColor& color) {
        m_Normal = color;
        update();
    }
    void setCentered(bool centered) {
        m_Centered = centered;
        update();
    }
    bool isCentered() const { return m_Centered; }
    void setOverCursor(const QCursor& cursor);
    void setDownCursor(const QCursor& cursor) { m_DownCursor = cursor; }
    // Run on the main thread instead of opening the address.
    void setAction(std::function<void()> action) { m_Action = std::move(action); }

    bool mouseOver() const { return m_MouseOver; }
    // The colour the text is drawn in now.
    QColor textColor() const;
    // What a click opens when there is no action.
    QString address() const { return m_URL.isEmpty() ? text() : m_URL; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_URL;
    QColor m_Hilited;
    QColor m_Normal;
    bool m_MouseOver = false;
    bool m_Centered = true;
    std::optional<QCursor> m_DownCursor;
    std::function<void()> m_Action;
};
