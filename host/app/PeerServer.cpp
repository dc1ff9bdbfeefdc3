#include "host/app/PeerServer.h"

#include <QLocalSocket>

#include "host/core/HostCore.h"

namespace {

constexpr int kProbeMs = 200;

}  // namespace

CPeerConnection::CPeerConnection(QLocalSocket* socket, const CRecordHandler& onRecord, QObject* parent)
    : QObject(parent), m_socket(socket), m_onRecord(onRecord) {
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &CPeerConnection::OnReadyRead);
    connect(m_socket, &QLocalSocket::disconnected, this, &CPeerConnection::OnDisconnected);
    if (m_socket->bytesAvailable() > 0) OnReadyRead();
}

void CPeerConnection::OnReadyRead() {
    const QByteArray bytes = m_socket->readAll();
    m_reader.Feed(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()), m_onRecord,
                  [](const std::string& why) { HostLog("dropped a record: " + why); });
}

void CPeerConnection::OnDisconnected() {
    OnReadyRead();
    deleteLater();
}

QString CPeerServer::Title(int instance) { return QString("VellomarinGUI - %1").arg(instance); }

bool CPeerServer::IsRunning(int instance) {
    QLocalSocket probe;
    probe.connectToServer(Title(instance));
    const bool running = probe.waitForConnected(kProbeMs);
    probe.abort();
    return running;
}

CPeerServer::CPeerServer(CRecordHandler onRecord, QObject* parent) : QObject(parent), m_onRecord(std::move(onRecord)) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &CPeerServer::OnNewConnection);
}

bool CPeerServer::Listen(int instance, QString& error) {
    // Called only after IsRunning said no, under the instance lock: a socket file found now is stale.
    QLocalServer::removeServer(Title(instance));
    if (m_server.listen(Title(instance))) return true;
    error = m_server.errorString();
    return false;
}

void CPeerServer::Close() {
    m_server.close();
    for (CPeerConnection* connection : findChildren<CPeerConnection*>(Qt::FindDirectChildrenOnly)) delete connection;
}

void CPeerServer::OnNewConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) new CPeerConnection(socket, m_onRecord, this);
}
