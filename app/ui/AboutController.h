// The about box: the program's version and build and two links (mail and
// web site). It runs modally and closes with any click in it or with Esc. It
// is a frameless see-through window where the desktop composites windows,
// and a normal framed window where it cannot.
#pragma once

#include <QObject>
#include <QPointer>

class HyperlinkLabel;
class QEventLoop;
class QLabel;
class QWidget;

class AboutController : public QObject {
    Q_OBJECT
public:
    enum class Look { SeeThrough, Framed };
    // The look the desktop allows.
    static Look DesktopLook();

    explicit AboutController(QWidget* parent = nullptr, Look look = DesktopLook());
    ~AboutController() override;

    QWidget* window() const { return m_Window; }
    Look look() const { return m_Look; }
    QString versionText() const;
    QString buildText() const;
    HyperlinkLabel* mailLink() const { return m_Mail; }
    HyperlinkLabel* siteLink() const { return m_Site; }

    // Shows the window centred and modal until it is told to stop, then hides it.
    void runModal();

public slots:
    // Any click in the window.
    void mouseDownAction();
    void stopModal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Look m_Look;
    QWidget* m_Window;
    QLabel* m_Version;
    QLabel* m_Build;
    HyperlinkLabel* m_Mail;
    HyperlinkLabel* m_Site;
    QPointer<QEventLoop> m_Loop;
};
