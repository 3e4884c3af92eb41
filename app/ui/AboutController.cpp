#include "AboutController.h"

#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "CompositingDesktop.h"
#include "Cursors.h"
#include "DataFolders.h"
#include "HyperlinkLabel.h"
#include "ImageWindow.h"
#include "UiText.h"

namespace {

const QString MailAddress = QStringLiteral("trevasse@norvane.example");
const QString SiteAddress = QStringLiteral("https://www.norvane.example/trevasse");

HyperlinkLabel* Link(const QString& text, QWidget* parent) {
    auto* link = new HyperlinkLabel(text, parent);
    link->setOverCursor(canDragCursor());
    link->setDownCursor(dragCursor());
    link->setMinimumWidth(link->fontMetrics().horizontalAdvance(text) + 8);
    return link;
}

}  // namespace

AboutController::Look AboutController::DesktopLook() {
    return DesktopShowsTranslucency() ? Look::SeeThrough : Look::Framed;
}

AboutController::AboutController(QWidget* parent, Look look) : QObject(parent), m_Look(look) {
    if (look == Look::SeeThrough) {
        auto* window = new ImageWindow(parent);
        connect(window, &ImageWindow::mouseDownAction, this, &AboutController::mouseDownAction);
        m_Window = window;
    } else {
        m_Window = new QWidget(parent, Qt::Dialog);
        m_Window->setWindowTitle(Text("AboutCommand"));
    }
    m_Window->installEventFilter(this);

    // The see-through window shows a rounded panel; the framed one, the same panel filling it.
    auto* panel = new QFrame(m_Window);
    panel->setObjectName(QStringLiteral("AboutPanel"));
    panel->setStyleSheet(look == Look::SeeThrough
                             ? QStringLiteral("#AboutPanel { background: palette(window); "
                                              "border: 1px solid palette(mid); border-radius: 14px; }")
                             : QString());
    auto* icon = new QLabel(panel);
    icon->setPixmap(QPixmap(QString::fromStdString((ResourcesFolder() / "Icons" / "trevasse.png").string()))
                        .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* name = new QLabel(QStringLiteral("Trevasse"), panel);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);
    m_Version = new QLabel(Text("Version %@ ", {QStringLiteral(TREVASSE_VERSION)}), panel);
    m_Build = new QLabel(Text("Build %@ ", {QStringLiteral(TREVASSE_BUILD)}), panel);
    // The mail link writes to the address it shows; the site link opens what it shows.
    m_Mail = Link(MailAddress, panel);
    m_Mail->setLinkURL(QStringLiteral("mailto:") + m_Mail->text());
    m_Site = Link(SiteAddress, panel);

    auto* inside = new QVBoxLayout(panel);
    inside->setContentsMargins(32, 24, 32, 24);
    for (QWidget* part : std::initializer_list<QWidget*>{icon, name, m_Version, m_Build, m_Mail, m_Site}) {
        inside->addWidget(part, 0, Qt::AlignHCenter);
        if (part == m_Build) inside->addSpacing(12);
    }
    auto* outside = new QVBoxLayout(m_Window);
    outside->setContentsMargins(0, 0, 0, 0);
    outside->addWidget(panel);
    outside->setSizeConstraint(QLayout::SetFixedSize);
}

AboutController::~AboutController() { delete m_Window; }

QString AboutController::versionText() const { return m_Version->text(); }

QString AboutController::buildText() const { return m_Build->text(); }

void AboutController::runModal() {
    m_Window->setWindowModality(Qt::ApplicationModal);
    m_Window->adjustSize();
    const QScreen* screen = m_Window->screen() != nullptr ? m_Window->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) m_Window->move(screen->availableGeometry().center() - m_Window->rect().center());
    m_Window->show();
    m_Window->activateWindow();
    QEventLoop loop;
    m_Loop = &loop;
    loop.exec();
    m_Window->hide();
}

void AboutController::mouseDownAction() { stopModal(); }

void AboutController::stopModal() {
    if (m_Loop != nullptr) m_Loop->quit();
}

// Esc and the window's close button end the box; so does a click in the
// framed window, as in the see-through one.
bool AboutController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_Window) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
            stopModal();
            return true;
        case QEvent::MouseButtonPress:
            if (m_Look != Look::Framed) return false;
            stopModal();
            return true;
        case QEvent::Close: stopModal(); return false;
        default: return false;
    }
}
