// Copies of the real program side by side for tests: a group of its own per test (its own runtime and
// configuration folder and shared-memory name), the copies' standard error, and an X server of the test's
// own to click in a copy's window.
#pragma once

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "host/core/IoPoints.h"
#include "host/core/SharedIoImage.h"
#include "host/core/WireRecord.h"

constexpr int kStartMs = 30000;
constexpr int kPollMs = 20;

// Waits for `done` to hold, polling; the deadline only guards against a copy that never comes up.
template <class Done>
bool WaitFor(Done done, int ms = kStartMs) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

class CopyGroup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_shmName = QString("VellomarinGUI.test.%1.%2").arg(getpid()).arg(++s_groups);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("XDG_RUNTIME_DIR", m_folder.path());
        m_env.insert("XDG_CONFIG_HOME", m_folder.path());
        m_env.insert(CSharedIoImage::kNameVariable, m_shmName);
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
        setenv(CSharedIoImage::kNameVariable, m_shmName.toUtf8().constData(), 1);
        std::string error;
        m_image = CSharedIoImage::OpenShared(error);
        ASSERT_TRUE(m_image) << error;
    }
    void TearDown() override {
        for (auto& copy : m_copies) {
            copy->kill();
            copy->waitForFinished();
        }
        m_image.reset();
        shm_unlink(("/" + m_shmName).toUtf8().constData());
        unsetenv(CSharedIoImage::kNameVariable);
    }

    QProcess& Start(const QProcessEnvironment* env = nullptr) {
        auto copy = std::make_unique<QProcess>();
        copy->setProcessEnvironment(env != nullptr ? *env : m_env);
        copy->setProgram(VELLOMARIN_GUI);
        copy->setReadChannel(QProcess::StandardError);
        copy->start();
        EXPECT_TRUE(copy->waitForStarted());
        m_copies.push_back(std::move(copy));
        return *m_copies.back();
    }
    // What a copy has written to its standard error so far.
    const QByteArray& Errors(QProcess& copy) {
        copy.waitForReadyRead(kPollMs);
        return m_errors[&copy] += copy.readAllStandardError();
    }
    QString SocketPath(int instance) const { return m_folder.path() + QString("/VellomarinGUI - %1").arg(instance); }
    bool Answers(int instance) const {
        QLocalSocket socket;
        socket.connectToServer(SocketPath(instance));
        return socket.waitForConnected(200);
    }
    // Copy n has taken its number and set its initial inputs.
    bool IsUp(int instance) const {
        return Answers(instance) && m_image->Input(instance, HostIo::IN_CAR_NODE_ACTIVE) == 1;
    }

    // The environment of a copy that opens its windows on the X server `display`.
    QProcessEnvironment OnDisplay(const QString& display) const {
        QProcessEnvironment env = m_env;
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        return env;
    }
    // Copies 1..copies, each up with its car standing at floor 1.
    void StartGroupAtFloorOne(const QProcessEnvironment& env, int copies) {
        for (int n = 1; n <= copies; ++n) {
            Start(&env);
            ASSERT_TRUE(WaitFor([&] { return IsUp(n); })) << n;
        }
        for (int n = 1; n <= copies; ++n) ASSERT_TRUE(WaitFor([&] { return Indicator(n) == 1; })) << n;
    }

    // The floor the car position indicator of copy n shows (the simulated installation's inverted binary code).
    uint8_t Indicator(int instance) const {
        constexpr uint8_t kInvertedBinaryMask = 0x7F;
        uint8_t code = 0;
        for (uint32_t segment = 1; segment <= 7; ++segment) {
            const int32_t lit = m_image->Output(instance, HostIo::OUT_CAR_FLOOR_IND + segment) & 1;
            code |= static_cast<uint8_t>(lit << (segment - 1));
        }
        return static_cast<uint8_t>(~code & kInvertedBinaryMask);
    }

    QTemporaryDir m_folder;
    QString m_shmName;
    QProcessEnvironment m_env;
    std::unique_ptr<CSharedIoImage> m_image;
    std::vector<std::unique_ptr<QProcess>> m_copies;
    std::map<QProcess*, QByteArray> m_errors;
    static inline int s_groups = 0;
};

// An X server of the test's own, to answer a copy's message box the way a user does.
class CXServer {
public:
    CXServer() {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty()) {
            return;
        }
        // The server writes the number of the display it took on its standard output.
        m_server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp"});
        QByteArray number;
        const bool up = m_server.waitForStarted() && WaitFor([&] {
                            m_server.waitForReadyRead(kPollMs);
                            number += m_server.readAllStandardOutput();
                            return number.contains('\n');
                        });
        if (up) m_display = ":" + QString::fromLatin1(number).trimmed();
    }
    ~CXServer() {
        m_server.kill();
        m_server.waitForFinished();
    }
    bool IsUp() const { return !m_display.isEmpty(); }
    const QString& Display() const { return m_display; }
    // A visible window titled `title` is open.
    bool Shows(const QString& title) const { return !Find(title).isEmpty(); }
    // Presses Return in the visible window titled `title`.
    bool PressReturn(const QString& title) {
        const QString window = Find(title);
        return !window.isEmpty() && Run({"windowfocus", "--sync", window, "key", "Return"});
    }
    // Presses the left mouse button at (x, y) of the visible window titled `title` for `holdMs`, as a user does.
    bool Click(const QString& title, int x, int y, int holdMs = 200) {
        const QString window = Find(title);
        // Copies open at the same place: the window clicked comes to the top first. The pointer leaves for the
        // window's corner before it goes to the button: a synchronous move to where the pointer stands already
        // (the same button clicked again, or in another copy) waits some 15 s for a motion that never comes.
        return !window.isEmpty() && Run({"windowraise", window}) &&
               Run({"mousemove", "--window", window, "0", "0", "mousemove", "--sync", "--window", window,
                    QString::number(x), QString::number(y), "mousedown", "1", "sleep", QString::number(holdMs / 1000.0),
                    "mouseup", "1"});
    }

private:
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        return env;
    }
    QString Find(const QString& title) const {
        QProcess find;
        find.setProcessEnvironment(Environment());
        find.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", title});
        if (!find.waitForFinished(kStartMs)) return {};
        return QString::fromLatin1(find.readAllStandardOutput()).split('\n').first().trimmed();
    }
    bool Run(const QStringList& arguments) const {
        QProcess tool;
        tool.setProcessEnvironment(Environment());
        tool.start("xdotool", arguments);
        return tool.waitForFinished(kStartMs) && tool.exitCode() == 0;
    }

    QProcess m_server;
    QString m_display;
};

inline QByteArray Encoded(const CWireRecord& record) {
    const std::vector<uint8_t> bytes = EncodeRecord(record);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}
