#include "host/app/PeerClient.h"

#include "host/app/PeerServer.h"
#include "host/core/IoPoints.h"

namespace {

constexpr int kConnectMs = 200;

}  // namespace

CPeerClient::CPeerClient(QObject* parent) : QObject(parent) {}

void CPeerClient::Send(int8_t instance, const CWireRecord& record) {
    if (!HostIo::IsInstance(instance)) return;
    const std::vector<uint8_t> encoded = EncodeRecord(record);
    const QByteArray bytes(reinterpret_cast<const char*>(encoded.data()), static_cast<qsizetype>(encoded.size()));
    QMetaObject::invokeMethod(this, [this, instance, bytes] { Write(instance, bytes); }, Qt::QueuedConnection);
}

QLocalSocket* CPeerClient::Connected(int instance) {
    QLocalSocket*& socket = m_sockets[static_cast<size_t>(instance)];
    if (socket != nullptr && socket->state() == QLocalSocket::ConnectedState) return socket;
    if (socket == nullptr) socket = new QLocalSocket(this);
    socket->abort();
    socket->connectToServer(CPeerServer::Title(instance));
    return socket->waitForConnected(kConnectMs) ? socket : nullptr;
}

void CPeerClient::Write(int instance, const QByteArray& bytes) {
    QLocalSocket* socket = Connected(instance);
    if (socket == nullptr) return;
    // A copy that ended since the last record is found out here; the next record connects again.
    if (socket->write(bytes) != bytes.size()) socket->abort();
}
