#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "platform/ui/WinApp.h"

namespace {

// What the program's start gives its windows: a Qt application, here on the offscreen platform,
// and an application object, from which the main window loads its icon.
class WindowTestEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_qt = std::make_unique<QApplication>(m_argc, m_argv);
        m_app = std::make_unique<CWinApp>();
    }

    void TearDown() override
    {
        m_app.reset();
        m_qt.reset();
    }

private:
    int m_argc = 1;
    char m_name[10] = "app-tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_qt;
    std::unique_ptr<CWinApp> m_app;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WindowTestEnvironment);

}  // namespace
