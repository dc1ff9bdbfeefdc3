// The connections on which a copy sends records to the copies 1..4 (its own included). Send may be called
// from any thread: the record is queued to the client's thread, which connects when needed and writes it;
// a copy that does not answer gets nothing.
#pragma once

#include <QLocalSocket>
#include <QObject>
#include <array>

#include "host/core/PeerTransport.h"

class CPeerClient : public QObject, public CPeerTransport {
public:
    explicit CPeerClient(QObject* parent = nullptr);

    void Send(int8_t instance, const CWireRecord& record) override;

private:
    void Write(int instance, const QByteArray& bytes);
    QLocalSocket* Connected(int instance);

    std::array<QLocalSocket*, 5> m_sockets{};  // children, by instance 1..4
};
