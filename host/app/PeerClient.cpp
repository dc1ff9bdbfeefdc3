#include "host/app/PeerClient.h"

#include <QDir>
#include <QFileInfo>

#include "host/app/PeerServer.h"
#include "host/core/HostCore.h"
#include "host/core/IoPoints.h"

namespace {

constexpr int kConnectMs = 200;

}  // namespace

CPeerClient::CPeerClient(QObject* parent) : QObject(parent), m_calls(this) {
    for (int8_t n = HostIo::kFirstInstance; n <= HostIo::kLastInstance; ++n) {
        m_socketPaths[static_cast<size_t>(n)] = QDir::tempPath() + '/' + CPeerServer::Title(n);
    }
}

void CPeerClient::SetOwn(int8_t instance, std::function<void(const CWireRecord&)> receive) {
    m_ownInstance = instance;
    m_receiveOwn = std::move(receive);
}

void CPeerClient::Send(int8_t instance, const CWireRecord& record) {
    if (!HostIo::IsInstance(instance)) return;
    const std::vector<uint8_t> encoded = EncodeRecord(record);
    const QByteArray bytes(reinterpret_cast<const char*>(encoded.data()), static_cast<qsizetype>(encoded.size()));
    m_calls.Post([this, instance, bytes] { Write(instance, bytes); });
}

QLocalSocket* CPeerClient::Connected(int instance) {
    QLocalSocket*& socket = m_sockets[static_cast<size_t>(instance)];
    if (socket != nullptr && socket->state() == QLocalSocket::ConnectedState) return socket;
    // No socket file, no copy: a cheap look instead of a connection attempt on every record.
    if (!QFileInfo::exists(m_socketPaths[static_cast<size_t>(instance)])) return nullptr;
    if (socket == nullptr) socket = new QLocalSocket(this);
    socket->abort();
    socket->connectToServer(CPeerServer::Title(instance));
    return socket->waitForConnected(kConnectMs) ? socket : nullptr;
}

void CPeerClient::Write(int instance, const QByteArray& bytes) {
    if (instance == m_ownInstance && m_receiveOwn) {
        // The bytes are read as the own server reads them, so a record it would drop is dropped here too.
        m_ownReader.Feed(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                         m_receiveOwn, [](const std::string& why) { HostLog("dropped a record: " + why); });
        return;
    }
    QLocalSocket* socket = Connected(instance);
    if (socket == nullptr) return;
    // A copy that ended since the last record is found out here; the next record connects again.
    if (socket->write(bytes) != bytes.size()) socket->abort();
}
