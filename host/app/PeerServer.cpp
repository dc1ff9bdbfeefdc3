/*
 * Derives the socket name and path of each instance from its number, and passes listening on to a
 * CPeerListener, turning its error text into a QString.
 */
#include "host/app/PeerServer.h"

#include "host/core/IoPoints.h"
#include "host/core/UserOnly.h"

QString CPeerServer::Title(int instance) { return QString("VellomarinGUI - %1").arg(instance); }

std::array<std::string, 5> CPeerServer::SocketPaths() {
    // Entry 0 stays empty so that the instance number is the index; Listen relies on this and
    // needs an instance within 1..4.
    std::array<std::string, 5> paths;
    for (int n = HostIo::kFirstInstance; n <= HostIo::kLastInstance; ++n) {
        paths[static_cast<size_t>(n)] = RuntimeFolder() + '/' + Title(n).toStdString();
    }
    return paths;
}

CPeerServer::CPeerServer(CPeerListener::RecordHandler onRecord, std::function<void()> afterWake, int idleMs)
    : m_listener(std::move(onRecord), std::move(afterWake), idleMs) {}

bool CPeerServer::Listen(int instance, QString& error) {
    std::string why;
    if (m_listener.Listen(SocketPaths()[static_cast<size_t>(instance)], why)) return true;
    error = QString::fromStdString(why);
    return false;
}
