#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "platform/ui/WinApp.h"

// What the program's start gives its windows: a Qt application on the platform plug-in
// `platform` ("offscreen", "xcb"), and an application object, from which the main window loads
// its icon.
class AppEnvironment : public testing::Environment {
public:
    explicit AppEnvironment(const char* platform) : m_platform(platform) {}

    void SetUp() override;
    void TearDown() override;

private:
    const char* m_platform;
    int m_argc = 1;
    char m_name[10] = "app-tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_qt;
    std::unique_ptr<CWinApp> m_app;
};
