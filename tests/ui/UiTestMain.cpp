// The widget tests run inside one application object, on the offscreen
// platform unless another is asked for, with the resources of the source
// tree.
#include <gtest/gtest.h>

#include "TRApplication.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TREVASSE_RESOURCES")) qputenv("TREVASSE_RESOURCES", TREVASSE_RESOURCES_DIR);
    TRApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
