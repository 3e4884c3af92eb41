// The application object: a Qt application whose Help command opens the
// user guide shipped with the program.
#pragma once

#include <QApplication>
#include <QUrl>
#include <functional>

class TRApplication : public QApplication {
    Q_OBJECT
public:
    TRApplication(int& argc, char** argv);

    // Hands a URL to the desktop's browser; false when none took it.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // The local page of the user guide in the installed resources.
    static QUrl helpURL();

    // Opens `page` with `open`. When the page is missing or no browser takes
    // it, a message over `parent` says where the guide lies, so that the
    // user can open it by hand. True when a browser took the page.
    static bool openHelp(const QUrl& page, const UrlOpener& open, QWidget* parent);

public slots:
    void showHelp();
};
