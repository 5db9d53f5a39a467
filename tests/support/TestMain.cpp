#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The offscreen platform's screen as an X server gives it by default, 1280 by 1024 pixels, so that windows
// of their designed sizes fit on it as on the screens the program runs on. The file goes where the
// platform's arguments can name it: they are split at colons, which rules out a Windows drive.
class OffscreenScreen {
public:
    explicit OffscreenScreen(const QString& folder)
    {
        if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
            return;
#ifdef Q_OS_WIN
        Q_UNUSED(folder);
        m_path = QStringLiteral("wardline-test-screen-%1.json").arg(QCoreApplication::applicationPid());
#else
        if (folder.isEmpty())
            return;
        m_path = folder + QStringLiteral("/screen.json");
#endif
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly)) {
            m_path.clear();
            return;
        }
        file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + m_path.toLocal8Bit());
    }
    ~OffscreenScreen()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

private:
    QString m_path;
};

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private runtime folder, 0700, so that Qt neither warns nor shares sockets with another run.
    QTemporaryDir runtimeDir(QDir::tempPath() + "/wardline-test-runtime-XXXXXX");
    if (runtimeDir.isValid()) {
        QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    const OffscreenScreen screen(runtimeDir.isValid() ? runtimeDir.path() : QString());
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
