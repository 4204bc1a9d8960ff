/*
 * Sets the Qt platform before QApplication reads it, then tears down in reverse order.
 */
#include "tests/app/AppEnvironment.h"

void AppEnvironment::SetUp()
{
    qputenv("QT_QPA_PLATFORM", m_platform);
    m_qt = std::make_unique<QApplication>(m_argc, m_argv);
    m_app = std::make_unique<CWinApp>();
}

void AppEnvironment::TearDown()
{
    m_app.reset();
    m_qt.reset();
}
