#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

// One Qt application for the whole run, on the offscreen platform, so that no display is needed,
// unless the test's runner gives it a real one (SORVANE_TEST_QT_PLATFORM=xcb under Xvfb).
class QtTestEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        const QByteArray platform = qgetenv("SORVANE_TEST_QT_PLATFORM");
        qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArrayLiteral("offscreen") : platform);
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
    }

    void TearDown() override { m_application.reset(); }

private:
    int m_argc = 1;
    char m_name[14] = "sorvane-tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new QtTestEnvironment);

}  // namespace

// On a real X display Qt talks to D-Bus, whose library keeps a buffer until the process ends:
// under LeakSanitizer that one is not ours to report.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
