// The connections on which a copy sends records to the copies 1..4 (its own included). Send may be called
// from any thread: the record is queued to the client's thread, which connects when needed and writes it;
// a copy that does not answer gets nothing. The records of one burst wake the client's thread once; a
// record to the copy's own instance is handed to its receiver there without a round trip through a socket.
#pragma once

#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "host/app/CallQueue.h"
#include "host/core/PeerTransport.h"
#include "host/core/WireRecord.h"

class CPeerClient : public QObject, public CPeerTransport {
public:
    explicit CPeerClient(QObject* parent = nullptr);

    void Send(int8_t instance, const CWireRecord& record) override;
    // Records to `instance` go to `receive` on the client's thread from now on (set before any Send).
    void SetOwn(int8_t instance, std::function<void(const CWireRecord&)> receive);

private:
    void Write(int instance, const QByteArray& bytes);
    QLocalSocket* Connected(int instance);

    std::array<QLocalSocket*, 5> m_sockets{};  // children, by instance 1..4
    std::array<QString, 5> m_socketPaths;      // the servers' socket files, by instance 1..4
    int8_t m_ownInstance = 0;
    std::function<void(const CWireRecord&)> m_receiveOwn;
    CFrameReader m_ownReader;  // the records to the own instance
    CCallQueue m_calls;  // to the client's thread
};
