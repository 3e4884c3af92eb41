#include <gtest/gtest.h>

#include <QFileInfo>

#include "TRApplication.h"

namespace {

TEST(TRApplication, HelpIsAPageShippedWithTheProgram) {
    const QUrl help = TRApplication::helpURL();
    ASSERT_TRUE(help.isLocalFile());
    EXPECT_TRUE(QFileInfo(help.toLocalFile()).isFile()) << help.toLocalFile().toStdString();
}

}  // namespace
