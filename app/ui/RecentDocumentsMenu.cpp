#include "RecentDocumentsMenu.h"

#include <QAction>
#include <QMenu>

RecentDocumentsMenu::RecentDocumentsMenu(QMenu* menu, QAction* clearItem, QObject* parent)
    : QObject(parent), m_Menu(menu), m_Clear(clearItem) {
    m_Menu->setToolTipsVisible(true);
}

void RecentDocumentsMenu::restore(const std::vector<std::string>& paths) {
    m_Documents = RecentDocuments(paths);
    fill();
}

void RecentDocumentsMenu::note(const std::string& path) {
    m_Documents.note(path);
    fill();
    emit changed();
}

void RecentDocumentsMenu::clearAction() {
    m_Documents.clear();
    fill();
    emit changed();
}

// Each file by its name, its whole path in the tool tip.
void RecentDocumentsMenu::fill() {
    for (QAction* item : m_Menu->actions())
        if (item != m_Clear) {
            m_Menu->removeAction(item);
            item->deleteLater();
        }
    QAction* separator = m_Menu->insertSeparator(m_Clear);
    for (const std::string& path : m_Documents.paths()) {
        const QString name = QString::fromStdString(path);
        auto* item = new QAction(name.section('/', -1).replace('&', "&&"), m_Menu);
        item->setToolTip(name);
        connect(item, &QAction::triggered, this, [this, name] { emit openRequested(name); });
        m_Menu->insertAction(separator, item);
    }
    separator->setVisible(!m_Documents.empty());
}
