/*
 * Checks that a copy of the program started with the same key passes its files to a copy that is
 * already listening. Sending fails while nothing listens. After listen(), a send from another
 * thread arrives as one filesReceived signal, with the list intact, spaces included. A second test
 * changes DISPLAY and XDG_CONFIG_HOME, and ScopedVariable restores both afterwards; the test
 * expects SessionKey to give a new key whenever either variable changes.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <thread>

#include "SingleInstance.h"

namespace {

TEST(SingleInstance, ASecondLaunchHandsItsFilesToTheRunningProgram) {
    // The process id in the key keeps separate test processes from reaching each other's listener.
    const QString key = QStringLiteral("trevasse-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance running(key);
    SingleInstance second(key);
    EXPECT_FALSE(second.sendToRunning({"/d/a.swf"}));
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);
    bool sent = false;
    // The send runs on its own thread because the main thread must spin the event loop in qWaitFor
    // for the listener to accept and emit; sent is read only after join.
    std::thread launch([&] { sent = second.sendToRunning({"/d/a.swf", "/d/b c.swf"}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, 5000));
    launch.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(received.first().first().toStringList(), (QStringList{"/d/a.swf", "/d/b c.swf"}));
}

// Sets an environment variable for the scope, then puts back what was there.
class ScopedVariable {
public:
    explicit ScopedVariable(const char* name)
        : m_Name(name), m_Was(qEnvironmentVariableIsSet(name)), m_Value(qgetenv(name)) {}
    // Restores the earlier value, or removes the variable if it was unset, so later tests see the
    // environment unchanged.
    ~ScopedVariable() { m_Was ? qputenv(m_Name, m_Value) : qunsetenv(m_Name); }
    void set(const char* value) { qputenv(m_Name, value); }

private:
    const char* m_Name;
    bool m_Was;
    QByteArray m_Value;
};

TEST(SingleInstance, EachDisplayAndSettingsFolderHasItsOwnProgram) {
    ScopedVariable display("DISPLAY");
    ScopedVariable config("XDG_CONFIG_HOME");
    display.set(":7");
    config.set("/tmp/trevasse-session-a");
    const QString first = SingleInstance::SessionKey(QStringLiteral("trevasse"));
    EXPECT_EQ(SingleInstance::SessionKey(QStringLiteral("trevasse")), first);
    display.set(":8");
    const QString otherDisplay = SingleInstance::SessionKey(QStringLiteral("trevasse"));
    config.set("/tmp/trevasse-session-b");
    const QString otherSettings = SingleInstance::SessionKey(QStringLiteral("trevasse"));
    EXPECT_NE(otherDisplay, first);
    EXPECT_NE(otherSettings, otherDisplay);
}

}  // namespace
