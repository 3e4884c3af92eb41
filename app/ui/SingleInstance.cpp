/*
 * Keeps one running program per user session over a local socket: the first launch calls listen
 * and becomes the running program, and a later launch calls sendToRunning to pass its paths and
 * then ends. A message is a QDataStream count followed by that many strings. The running side
 * reads each connection as a stream transaction, so a message that arrives in pieces is parsed
 * only once it is whole. It then closes the connection, which is what the sender waits for, and
 * emits filesReceived.
 */
#include "SingleInstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QLocalSocket>

#include "DataFolders.h"

namespace {

constexpr int TimeoutMs = 2000;
// More names than any launch passes: a peer sending more is not listened to.
constexpr quint32 MaxNames = 100000;

}  // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_Name(QStringLiteral("%1-%2").arg(key).arg(getuid())) {
    connect(&m_Server, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
}

QString SingleInstance::SessionKey(const QString& program) {
    QCryptographicHash session(QCryptographicHash::Sha1);
    // The newline after each display variable keeps different pairs of values from hashing alike,
    // and the defaults file's path is hashed after them.
    session.addData(qgetenv("WAYLAND_DISPLAY") + '\n' + qgetenv("DISPLAY") + '\n');
    session.addData(QByteArray::fromStdString(UserDefaultsFile().string()));
    // The first 12 hex characters of the digest make the suffix.
    return program + '-' + QString::fromLatin1(session.result().toHex().left(12));
}

bool SingleInstance::sendToRunning(const QStringList& paths) const {
    QLocalSocket socket;
    socket.connectToServer(m_Name);
    // No running program answered in time, so nothing was handed over.
    if (!socket.waitForConnected(TimeoutMs)) return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << quint32(paths.size());
    for (const QString& path : paths) out << path;
    socket.write(message);
    if (!socket.waitForBytesWritten(TimeoutMs)) return false;
    // The running program closes the connection once it has the names.
    socket.waitForDisconnected(TimeoutMs);
    return true;
}

bool SingleInstance::listen() {
    // Only the current user may connect to the socket.
    m_Server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_Server.listen(m_Name)) return true;
    // A socket left by a program that ended without closing it.
    QLocalServer::removeServer(m_Name);
    return m_Server.listen(m_Name);
}

void SingleInstance::takeConnection() {
    QLocalSocket* socket = m_Server.nextPendingConnection();
    if (socket == nullptr) return;
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        QDataStream in(socket);
        // Until commitTransaction succeeds, reads are rolled back, so a later readyRead starts
        // again from the count.
        in.startTransaction();
        quint32 count = 0;
        in >> count;
        // The count is checked before any names are read, so an oversized count ends the
        // connection at once.
        if (count > MaxNames) {
            socket->disconnectFromServer();
            return;
        }
        QStringList paths;
        // The loop stops once the stream runs short, and the commit below then fails.
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            QString path;
            in >> path;
            paths << path;
        }
        if (!in.commitTransaction()) return;  // wait for the rest
        socket->disconnectFromServer();
        emit filesReceived(paths);
    });
}
