#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <thread>

#include "SingleInstance.h"

namespace {

TEST(SingleInstance, ASecondLaunchHandsItsFilesToTheRunningProgram) {
    const QString key = QStringLiteral("trevasse-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance running(key);
    SingleInstance second(key);
    EXPECT_FALSE(second.sendToRunning({"/d/a.swf"}));
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);
    bool sent = false;
    std::thread launch([&] { sent = second.sendToRunning({"/d/a.swf", "/d/b c.swf"}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, 5000));
    launch.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(received.first().first().toStringList(), (QStringList{"/d/a.swf", "/d/b c.swf"}));
}

}  // namespace
