// The File menu's Open Recent submenu: the files taken in lately, the
// latest first, then Clear Menu. Choosing a file hands it to the intake
// again.
#pragma once

#include <QObject>

#include "RecentDocuments.h"

class QAction;
class QMenu;

class RecentDocumentsMenu : public QObject {
    Q_OBJECT
public:
    // `menu` holds `clearItem`; the files go before it.
    RecentDocumentsMenu(QMenu* menu, QAction* clearItem, QObject* parent = nullptr);

    const RecentDocuments& documents() const { return m_Documents; }
    // A stored list, cleaned.
    void restore(const std::vector<std::string>& paths);
    void note(const std::string& path);

public slots:
    void clearAction();

signals:
    void openRequested(const QString& path);
    void changed();

private:
    void fill();

    RecentDocuments m_Documents;
    QMenu* m_Menu;
    QAction* m_Clear;
};
