#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Headless, and without the made-up window frame of the offscreen platform, so that
    // outer and inner bounds agree as they do on a bare X server.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KELPRA_FIXTURES "/offscreen.json");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
