#include "host/app/tests/AppTestSupport.h"

#include <QEventLoop>
#include <gtest/gtest.h>

namespace {

// The application lives from the first test that needs it to the end of the test program, and goes before
// the program's static objects do.
class CApplicationEnvironment : public ::testing::Environment {
public:
    QApplication& Get() {
        if (!m_application) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            m_application = std::make_unique<QApplication>(m_argc, m_argv);
        }
        return *m_application;
    }
    void TearDown() override { m_application.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "host_app_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

CApplicationEnvironment* const g_environment =
    static_cast<CApplicationEnvironment*>(::testing::AddGlobalTestEnvironment(new CApplicationEnvironment));

}  // namespace

QApplication& TestApplication() { return g_environment->Get(); }

void ProcessEvents() {
    TestApplication();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

CWindowFixture::CWindowFixture() : image(CSharedIoImage::CreateLocal()) {
    TestApplication();
    dlg = std::make_unique<CGuiDlg>();
    host = std::make_unique<CHostCore>(*image, 1, entry, nullptr, &dlg->View());
    host->Install();
    dlg->AttachHost(host.get());
}

CWindowFixture::~CWindowFixture() {
    host.reset();
    ProcessEvents();  // changes still queued for the window
    dlg.reset();
}
