// One running program per user session: a second launch hands its files to
// the running one through a local socket and ends.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket name; `key` lets tests keep their own.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);

    // The key of `program` in this session: its display and its settings
    // file, so programs on other displays or with other settings folders
    // (another session of the same user) never take each other's files.
    static QString SessionKey(const QString& program);

    // True when a running program took `paths` (absolute); this one then ends.
    bool sendToRunning(const QStringList& paths) const;
    // Becomes the running program; false when the socket cannot be made.
    bool listen();

signals:
    void filesReceived(const QStringList& paths);

private:
    void takeConnection();

    QString m_Name;
    QLocalServer m_Server;
};
