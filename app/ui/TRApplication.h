// The application object: a Qt application whose Help command opens the
// user guide shipped with the program.
#pragma once

#include <QApplication>
#include <QUrl>

class TRApplication : public QApplication {
    Q_OBJECT
public:
    TRApplication(int& argc, char** argv);

    // The local page of the user guide in the installed resources.
    static QUrl helpURL();

public slots:
    void showHelp();
};
