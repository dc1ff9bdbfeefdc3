// The socket "VellomarinGUI - n" on which a copy receives the records of the other copies (and its own).
// The server owns the listening socket; each accepted connection is owned by one CPeerConnection, which
// hands on its records in order, each only when it has arrived whole.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <functional>

#include "host/core/WireRecord.h"

class QLocalSocket;

using CRecordHandler = std::function<void(const CWireRecord&)>;

class CPeerConnection : public QObject {
public:
    CPeerConnection(QLocalSocket* socket, const CRecordHandler& onRecord, QObject* parent);

private:
    void OnReadyRead();
    void OnDisconnected();

    QLocalSocket* m_socket;  // a child of this object
    const CRecordHandler& m_onRecord;
    CFrameReader m_reader;
};

class CPeerServer : public QObject {
public:
    // The socket name of instance n, the copy's window title as well.
    static QString Title(int instance);
    // True when a copy answers on the socket of `instance`.
    static bool IsRunning(int instance);

    explicit CPeerServer(CRecordHandler onRecord, QObject* parent = nullptr);

    // Listens as `instance`, replacing a socket left behind by a copy that has ended.
    bool Listen(int instance, QString& error);
    void Close();

private:
    void OnNewConnection();

    CRecordHandler m_onRecord;
    QLocalServer m_server;
};
