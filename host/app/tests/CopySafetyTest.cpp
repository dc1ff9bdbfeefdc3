// Copies of the real program against what another user or process does to their group: another user's
// image, lock file or folder, a removed socket file, a cut image, a signal to end, a configuration that
// cannot be written, and a display without a server.
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/app/tests/CopyGroup.h"
#include "host/core/InstanceLock.h"
#include "host/core/WindowPlacement.h"

namespace {

constexpr uid_t kNobody = 65534;

// Runs `work` as user nobody in a child process; true when it succeeded.
bool AsNobody(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        const bool ok = setgid(kNobody) == 0 && setuid(kNobody) == 0 && work();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

}  // namespace

class CopySafety : public CopyGroup {
protected:
    QString LockPath() const { return m_folder.path() + "/" + CInstanceLock::kFileName; }
    QString ImagePath() const { return "/dev/shm/" + m_shmName; }
    // Copy n has taken its number and the controller has its car in service (it answers a car call).
    void ServesACarCall(int instance, uint32_t floor) {
        const auto record = [&](int32_t value) {
            QLocalSocket socket;
            socket.connectToServer(SocketPath(instance));
            ASSERT_TRUE(socket.waitForConnected(1000));
            socket.write(Encoded({HostWire::WM_PEER_SET_INPUT, HostIo::IN_CAR_CALL_SEC_FLOOR + floor, value, {}}));
            ASSERT_TRUE(socket.waitForBytesWritten(1000));
        };
        const uint32_t ack = HostIo::OUT_CAR_CALL_ACK_SEC_FLOOR + floor;
        // Until the controller has taken the car into operation a press is not acknowledged; press again.
        ASSERT_TRUE(WaitFor([&] {
            record(1);
            record(0);
            return WaitFor([&] { return m_image->Output(instance, ack) == 1; }, 1000);
        }));
        EXPECT_TRUE(WaitFor(
            [&] {
                return Indicator(instance) == floor && m_image->Input(instance, HostIo::IN_DOOR_SEC_OPEN) == 1 &&
                       m_image->Output(instance, ack) == 0;
            },
            60000))
            << "indicator " << int(Indicator(instance));
    }
};

TEST_F(CopySafety, AnImageLockOrFolderOpenToAnotherUserIsRefused) {
    const QString foreignShm = m_shmName + ".foreign";
    const std::string foreignName = "/" + foreignShm.toStdString();
    // A folder that another user may write in, as /tmp is.
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    chmod(shared.path().toUtf8().constData(), 01777);
    const std::string sharedPath = shared.path().toStdString();
    const std::string ownFallback = sharedPath + "/VellomarinGUI-" + std::to_string(geteuid());
    struct Case {
        const char* name;
        bool foreign;  // needs root, to act as another user
        bool asOther;  // prepared as user nobody, else by root itself
        std::function<bool()> prepare;
        std::function<void(QProcessEnvironment&)> environment;
        const char* problem;
        bool lockFileStays = false;  // else the copy removes the lock file it made
    };
    const auto makeImage = [foreignName](mode_t mode) {
        const int fd = shm_open(foreignName.c_str(), O_RDWR | O_CREAT | O_EXCL, mode);
        const bool ok =
            fd >= 0 && ftruncate(fd, static_cast<off_t>(CSharedIoImage::kByteSize)) == 0 && fchmod(fd, mode) == 0;
        if (fd >= 0) close(fd);
        return ok;
    };
    const auto useForeignImage = [&](QProcessEnvironment& env) {
        env.insert(CSharedIoImage::kNameVariable, foreignShm);
    };
    const Case cases[] = {
        {"this user's image open to others", false, false, [&] { return makeImage(0666); }, useForeignImage,
         "open to other users (mode 0666)"},
        {"another user's image", true, true, [&] { return makeImage(0600); }, useForeignImage,
         "belongs to another user"},
        {"another user's link at the image's name", true, true,
         [&] { return symlink(ImagePath().toUtf8().constData(), ("/dev/shm" + foreignName).c_str()) == 0; },
         useForeignImage, "it is a symbolic link (of uid 65534)"},
        {"another user's runtime folder", true, true,
         [&] { return mkdir((sharedPath + "/runtime").c_str(), 0700) == 0; },
         [&](QProcessEnvironment& env) { env.insert("XDG_RUNTIME_DIR", shared.path() + "/runtime"); },
         "belongs to another user"},
        {"another user's folder in the temporary folder", true, true,
         [&] { return mkdir(ownFallback.c_str(), 0777) == 0; },
         [&](QProcessEnvironment& env) {
             env.remove("XDG_RUNTIME_DIR");
             env.insert("TMPDIR", shared.path());
         },
         "belongs to another user"},
        // Nobody cannot reach this user's folder: root gives the file away.
        {"another user's lock file", true, false,
         [&] {
             const int fd = open(LockPath().toUtf8().constData(), O_RDWR | O_CREAT, 0600);
             const bool ok = fd >= 0 && fchown(fd, kNobody, kNobody) == 0;
             if (fd >= 0) close(fd);
             return ok;
         },
         [](QProcessEnvironment&) {}, "the lock file", true},
    };
    // With an X server the refusal's box is answered and the copy must end with its exit code; without one
    // the line is seen and the copy is stopped by the test.
    CXServer x;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.foreign && geteuid() != 0) {
            std::printf("skipped \"%s\": only a test run as root can act as another user\n", c.name);
            continue;
        }
        ASSERT_TRUE(c.asOther ? AsNobody(c.prepare) : c.prepare());
        QProcessEnvironment env = x.IsUp() ? OnDisplay(x.Display()) : m_env;
        c.environment(env);
        QProcess& copy = Start(&env);
        ASSERT_TRUE(WaitFor([&] { return Errors(copy).contains("this copy does not start"); }, 10000))
            << Errors(copy).constData();
        EXPECT_TRUE(Errors(copy).contains(c.problem)) << Errors(copy).constData();
        EXPECT_EQ(Errors(copy).count("vellomarin-gui: "), 1) << Errors(copy).constData();
        EXPECT_EQ(Exists(LockPath()), c.lockFileStays);
        EXPECT_FALSE(Answers(1));
        EXPECT_EQ(m_image->Input(1, HostIo::IN_CAR_NODE_ACTIVE), 0);
        if (x.IsUp()) {
            EXPECT_TRUE(x.PressReturn("VelloMarinGUI"));
            EXPECT_TRUE(copy.waitForFinished(kStartMs));
            EXPECT_EQ(copy.exitCode(), 4);
        }
        copy.kill();
        copy.waitForFinished();
        shm_unlink(foreignName.c_str());
        QFile::remove(LockPath());
        rmdir((sharedPath + "/runtime").c_str());
        rmdir(ownFallback.c_str());
    }
}

TEST_F(CopySafety, ARemovedSocketFileGivesNoSecondCopyTheSameNumber) {
    QProcess& first = Start();
    ASSERT_TRUE(WaitFor([&] { return IsUp(1); }));
    ASSERT_TRUE(QFile::remove(SocketPath(1)));
    Start();
    ASSERT_TRUE(WaitFor([&] { return IsUp(2); }));
    // The first copy keeps its number and its block, and makes its socket again.
    EXPECT_EQ(m_image->Input(1, HostIo::IN_CAR_NODE_ACTIVE), 1);
    EXPECT_TRUE(WaitFor([&] { return Answers(1); }, 10000));
    // The line may reach the test's pipe after the socket answers.
    EXPECT_TRUE(WaitFor([&] { return Errors(first).contains("was removed by another process: made again"); }, 10000))
        << Errors(first).constData();
    EXPECT_EQ(first.state(), QProcess::Running);
}

// A folder cleaner removes the lock file, or the whole runtime folder, under a running copy: it makes them
// again with its number held, so the next copy takes the next number; the last copy takes only what is its.
TEST_F(CopySafety, ARemovedLockFileOrFolderGivesNoSecondCopyTheSameNumber) {
    const QString runtime = m_folder.path() + "/runtime";
    QProcessEnvironment env = m_env;
    env.insert("XDG_RUNTIME_DIR", runtime);
    const QString lock = runtime + "/" + CInstanceLock::kFileName;
    const auto socket = [&](int instance) { return runtime + QString("/VellomarinGUI - %1").arg(instance); };
    const auto answers = [&](int instance) {
        QLocalSocket peer;
        peer.connectToServer(socket(instance));
        return peer.waitForConnected(200);
    };
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "the folder removed" : "the lock file removed");
        QProcess& first = Start(&env);
        ASSERT_TRUE(WaitFor([&] { return answers(1) && m_image->Input(1, HostIo::IN_CAR_NODE_ACTIVE) == 1; }));
        ASSERT_TRUE(folder ? QDir(runtime).removeRecursively() : QFile::remove(lock));
        ASSERT_TRUE(WaitFor([&] { return Errors(first).contains("made again, and number 1 held on it"); }, 10000))
            << Errors(first).constData();
        QProcess& second = Start(&env);
        ASSERT_TRUE(WaitFor([&] { return answers(2) && m_image->Input(2, HostIo::IN_CAR_NODE_ACTIVE) == 1; }))
            << Errors(second).constData();
        EXPECT_TRUE(WaitFor([&] { return answers(1); }, 10000));
        // The second copy is not the last: the image and the lock file stay for the first.
        ASSERT_EQ(::kill(static_cast<pid_t>(second.processId()), SIGTERM), 0);
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_TRUE(Exists(lock));
        EXPECT_TRUE(Exists(ImagePath()));
        EXPECT_EQ(first.state(), QProcess::Running);
        ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), SIGTERM), 0);
        ASSERT_TRUE(first.waitForFinished(10000));
        EXPECT_FALSE(Exists(lock));
        EXPECT_FALSE(Exists(ImagePath()));
        // The next round's group starts on a new image.
        std::string error;
        m_image = CSharedIoImage::OpenShared(error);
        ASSERT_TRUE(m_image) << error;
    }
}

// Another process cuts the image to nothing and grows it again: the copy sees no fault, puts its block back
// and its car answers a call.
TEST_F(CopySafety, AfterACutImageTheCopyServesACarCallAgain) {
    QProcess& copy = Start();
    ASSERT_TRUE(WaitFor([&] { return IsUp(1) && Indicator(1) == 1; }));
    const int fd = shm_open(("/" + m_shmName).toUtf8().constData(), O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 0), 0);
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(CSharedIoImage::kByteSize)), 0);
    close(fd);
    ASSERT_TRUE(WaitFor([&] { return Errors(copy).contains("put back from this copy's own record"); }, 10000))
        << Errors(copy).constData();
    EXPECT_EQ(m_image->Input(1, HostIo::IN_POWER_SUPPLY), 1);
    EXPECT_EQ(m_image->Input(1, HostIo::IN_CAR_NODE_ACTIVE), 1);
    ServesACarCall(1, 3);
    EXPECT_EQ(copy.state(), QProcess::Running);
}

// Each signal closes its copy as the window's close does: exit code 1, placements saved, the socket gone;
// the last copy takes the image and the lock file with it.
TEST_F(CopySafety, ASignalClosesTheCopyAndTheLastLeavesNothingBehind) {
    const int signals[] = {SIGTERM, SIGHUP, SIGINT};
    for (int n = 1; n <= 3; ++n) {
        Start();
        ASSERT_TRUE(WaitFor([&] { return IsUp(n); })) << n;
    }
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        QProcess& copy = *m_copies[static_cast<size_t>(n - 1)];
        ASSERT_EQ(::kill(static_cast<pid_t>(copy.processId()), signals[n - 1]), 0);
        ASSERT_TRUE(copy.waitForFinished(10000));
        EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copy.exitCode(), 1);
        EXPECT_FALSE(Exists(SocketPath(n)));
        const bool last = n == 3;
        EXPECT_EQ(Exists(LockPath()), !last);
        EXPECT_EQ(Exists(ImagePath()), !last);
    }
    QSettings ini(m_folder.path() + "/" + WindowPlacement::kIniFile, QSettings::IniFormat);
    EXPECT_FALSE(ini.value(QString(WindowPlacement::kSection) + "/" + WindowPlacement::kMainKey).toString().isEmpty());
    EXPECT_TRUE(
        QDir(m_folder.path()).entryList(QDir::System | QDir::Files | QDir::Hidden).filter("Vellomarin").isEmpty());
}

// The ini file cannot be written (here it is a folder, which stops root as well): the copy says so on
// standard error and ends; no message box holds it.
TEST_F(CopySafety, AnIniThatCannotBeWrittenHoldsNoEnd) {
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(WindowPlacement::kIniFile));
    QProcess& copy = Start();
    ASSERT_TRUE(WaitFor([&] { return IsUp(1); }));
    ASSERT_EQ(::kill(static_cast<pid_t>(copy.processId()), SIGTERM), 0);
    ASSERT_TRUE(copy.waitForFinished(10000));
    EXPECT_EQ(copy.exitCode(), 1);
    EXPECT_TRUE(Errors(copy).contains("cannot be written: the window placements are not saved"))
        << Errors(copy).constData();
    EXPECT_FALSE(Exists(SocketPath(1)));
}

TEST(NoDisplay, ADisplayWithoutAServerGivesOneLine) {
    int number = 4000;
    while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number)) ||
           QFileInfo::exists(QString("/tmp/.X%1-lock").arg(number))) {
        ++number;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(variable);
    env.insert("DISPLAY", QString(":%1").arg(number));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(VELLOMARIN_GUI, QStringList{});
    ASSERT_TRUE(process.waitForFinished(kStartMs));
    const QByteArray errors = process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(errors.count('\n'), 1) << errors.constData();
    EXPECT_TRUE(errors.startsWith("vellomarin-gui: this program opens windows")) << errors.constData();
    EXPECT_TRUE(errors.contains(QString("no X server answers at DISPLAY=:%1").arg(number).toUtf8()))
        << errors.constData();
}
