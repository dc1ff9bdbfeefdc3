/*
 * Tests loading a setup file into the controller, from the window's command down to the messages
 * for bad input. The fixture joins a real window and host core to a fake controller entry that
 * records the parameters it is given. Modal windows run their own event loop, so a test that may
 * raise one has to start the answering timer first. The last test passes its own callbacks instead
 * and needs no windows for its messages.
 */
#include "host/app/SetupLoader.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "host/app/tests/AppTestSupport.h"

namespace {

class CParameterEntry : public CFakeEntry {
public:
    bool SetParameter(const char* key, const char* value) override {
        parameters.emplace_back(key, value);
        // Moves a floor node as a side effect, so the window can show node 3 at (2, 1) only if it
        // reads the floor nodes again after the load.
        if (std::string(key) == "flrNo3") floorNodes[3] = {2, 1};
        return false;
    }
    std::vector<std::pair<std::string, std::string>> parameters;
};

class SetupCommand : public ::testing::Test {
protected:
    // The order matters: Qt needs its application object before any widget, and the host takes the
    // window's view, so the window is built first and gets the host attached afterwards.
    SetupCommand() : image(CSharedIoImage::CreateLocal()) {
        TestApplication();
        dlg = std::make_unique<CGuiDlg>();
        host = std::make_unique<CHostCore>(*image, 1, entry, nullptr, &dlg->View());
        dlg->AttachHost(host.get());
    }
    // The host goes first because it was given the window's view. Events still queued are then
    // handled while the window exists, and the window goes last.
    ~SetupCommand() override {
        host.reset();
        ProcessEvents();
        dlg.reset();
    }
    QString Write(const QByteArray& bytes) {
        const QString path = folder.filePath("setup.txt");
        QFile file(path);
        // Opened without the Text flag, so line ends and bytes above 0x7f reach the file
        // unchanged. The file is closed when the function returns, before a loader opens it.
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // Answers every modal window that comes up while the window lives: a file dialog is cancelled, a
    // message box is noted with its caption and text and closed. So no test can hang on one.
    void AnswerModals() {
        auto* timer = new QTimer(dlg.get());
        QObject::connect(timer, &QTimer::timeout, timer, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                shown << "files in " + files->directory().absolutePath() + ": " + files->nameFilters().join(";;");
                // The call goes through QDialog because done is protected in QFileDialog.
                static_cast<QDialog*>(files)->done(QDialog::Rejected);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown << box->windowTitle() + ": " + box->text();
                box->done(QMessageBox::Ok);
            } else if (auto* other = qobject_cast<QDialog*>(modal)) {
                shown << "unexpected " + other->windowTitle();
                other->done(QDialog::Rejected);
            }
        });
        timer->start(10);
    }

    QTemporaryDir folder;
    QStringList shown;
    CParameterEntry entry;
    std::unique_ptr<CSharedIoImage> image;
    std::unique_ptr<CGuiDlg> dlg;
    std::unique_ptr<CHostCore> host;
};

}  // namespace

TEST_F(SetupCommand, CommandOffersTheSetupFilesOfTheCurrentDirectoryAndCancelReadsNothing) {
    AnswerModals();
    dlg->OnLoadSetup();
    EXPECT_EQ(shown, QStringList{"files in " + QDir::currentPath() + ": Vellomarin Setup (*.txt);;All files (*)"});
    EXPECT_TRUE(entry.parameters.empty());
}

TEST_F(SetupCommand, ChosenFileReachesTheControllerAndEachBadLineGetsAMessageBox) {
    AnswerModals();
    // The expected value "2" and the quoted bad line show that the carriage return belongs to
    // neither.
    SetupLoader::Load(Write("flrNo3=2\r\nnot a parameter\r\n"), *host, SetupLoader::MessageBoxes(dlg.get()));
    ProcessEvents();
    EXPECT_EQ(entry.parameters, (std::vector<std::pair<std::string, std::string>>{{"flrNo3", "2"}}));
    EXPECT_EQ(shown, QStringList{QCoreApplication::applicationName() + ": Parameter 'not a parameter' not valid!"});
    EXPECT_EQ(dlg->FloorNodes().NodeAt(2, 1), 3) << "the window shows the floor nodes read anew";
}

TEST_F(SetupCommand, ReportsAFileThatCannotBeRead) {
    QStringList errors;
    QStringList lines;
    SetupLoader::Load(
        folder.filePath("missing.txt"), *host,
        {[&lines](const QString& text) { lines << text; }, [&errors](const QString& text) { errors << text; }});
    EXPECT_EQ(errors, QStringList{"Error reading from file! \nNo such file or directory"});
    EXPECT_TRUE(lines.isEmpty());
    // The bytes are Latin-1. The literal is split after \xe4 because the letter d is a hex digit
    // and would be read as part of the escape. In the message 0xe4 becomes the character written
    // c3 a4 in UTF-8, while the key keeps its single byte 0xe9.
    SetupLoader::Load(Write("caf\xe9=1\nb\xe4"
                            "d\n"),
                      *host, {[&lines](const QString& text) { lines << text; }, {}});
    EXPECT_EQ(lines, QStringList{QString::fromUtf8("Parameter 'b\xc3\xa4"
                                                   "d' not valid!")});
    EXPECT_EQ(entry.parameters.back().first, "caf\xe9") << "the controller gets the file's bytes";
}
