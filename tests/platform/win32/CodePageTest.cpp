// The program under other system code pages. Under 1251 (the run's locale is Russian) a service whose display
// name is Cyrillic comes from the real service control manager as that code page's bytes, is listed in the main
// window as it is named, and the setup window writes it to the server file in those bytes. Under the
// double-byte 932 (Japanese) texts take one or two bytes a character and read back.

#include "TestServices.h"
#include "common/Ansi.h"
#include "common/TextFiles.h"
#include "monitoring/JobLogLine.h"
#include "monitoring/setup/SetupFixture.h"
#include "platform/AnsiCodePage.h"
#include "platform/win32/Win32Services.h"

#include <QTemporaryDir>

#include <windows.h>

namespace wl::testing {
namespace {

constexpr char ServiceName[] = "WdlTestCyrillic";
// "Wardline Служба №5 €": every letter has a byte in code page 1251 ("№" 0xB9, "€" 0x88).
constexpr wchar_t DisplayNameW[] = L"Wardline \u0421\u043b\u0443\u0436\u0431\u0430 \u21165 \u20ac";
constexpr char DisplayName1251[] = "Wardline \xD1\xEB\xF3\xE6\xE1\xE0 \xB9"
                                   "5 \x88";

class CodePageTest : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        ASSERT_EQ(GetACP(), 1251u) << "the run's locale does not give the code page 1251";
        SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
        ASSERT_NE(manager, nullptr);
        const std::string program = test::testServiceProgram();
        const std::wstring command = L"\"" + std::wstring(program.begin(), program.end()) + L"\" WdlTestCyrillic run";
        SC_HANDLE service = CreateServiceW(manager, L"WdlTestCyrillic", DisplayNameW, SERVICE_ALL_ACCESS,
                                           SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                           command.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!service && GetLastError() == ERROR_SERVICE_EXISTS)
            service = OpenServiceA(manager, ServiceName, SERVICE_ALL_ACCESS);
        ASSERT_NE(service, nullptr) << "CreateServiceW: error " << GetLastError();
        CloseServiceHandle(service);
        CloseServiceHandle(manager);

        // The real service control manager, ping and computer name; the windows and the clock stay scripted.
        platform::SystemServices real;
        real.scm = &m_real.scm;
        real.icmp = &m_real.icmp;
        real.system = &m_real.system;
        tp().setSystem(real);
        m_computer = fromAnsi(m_real.system.GetComputerNameA());
    }

    void TearDown() override
    {
        SetupFixture::TearDown();
        if (SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)) {
            if (SC_HANDLE service = OpenServiceA(manager, ServiceName, DELETE)) {
                DeleteService(service);
                CloseServiceHandle(service);
            }
            CloseServiceHandle(manager);
        }
    }

    platform::Win32SystemServices m_real;
    QString m_computer;
};

TEST_F(CodePageTest, CyrillicServiceIsListedAsNamedAndWrittenInTheCodePagesBytes)
{
    const QString displayName = QString::fromWCharArray(DisplayNameW);
    EXPECT_EQ(platform::ansi::codePage(), 1251u);
    EXPECT_EQ(toAnsi(displayName), QByteArray(DisplayName1251));

    Form1& f = startWithPane({m_computer});
    mouseOn(f.Command2); // "Show all Services" of the local computer
    EXPECT_NE(f.ListView1->findItem(displayName), 0) << "not listed as named";

    Form2& s = openFor(m_computer);
    ASSERT_TRUE(s.isVisible());
    addWatched(displayName, {"Alert"});
    s.Command3_Click();
    EXPECT_FALSE(s.isVisible());
    const QByteArray file = readFile(m_computer);
    EXPECT_TRUE(file.startsWith(QByteArray(DisplayName1251) + ";WdlTestCyrillic;Alert;;;;;\r\n"))
        << file.left(80).toHex(' ').toStdString();
}

TEST(DoubleByteCodePageTest, TextsTakeOneOrTwoBytesAndReadBack)
{
    ASSERT_EQ(GetACP(), 932u) << "the run's locale does not give the code page 932";
    EXPECT_EQ(platform::ansi::codePage(), 932u);
    EXPECT_FALSE(platform::ansi::singleByte());
    // "サービス" (service) in Shift JIS, then ASCII.
    const QString name = QString::fromUtf8("\u30b5\u30fc\u30d3\u30b9 A1");
    const QByteArray bytes("\x83\x54\x81\x5B\x83\x72\x83\x58 A1");
    EXPECT_EQ(toAnsi(name), bytes);
    EXPECT_EQ(fromAnsi(bytes), name);
    EXPECT_EQ(toAnsiString(name), bytes.toStdString());
    // No look-alikes: "Ä" is not "A".
    EXPECT_EQ(toAnsi(QString::fromUtf8("\u00c4x")), QByteArray("?x"));

    // A job-log line has room for the longer bytes.
    const QString longName = name.repeated(40);
    const QByteArray line = JobLogLine::make(0, {longName, u"Running"});
    EXPECT_TRUE(line.endsWith("\t" + bytes.repeated(40) + "\tRunning\r\n")) << line.toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("f");
    ASSERT_TRUE(TextFiles::rewrite(file, {longName, name}).ok());
    EXPECT_EQ(TextFiles::readAllLines(file), (QStringList{longName, name}));
}

} // namespace
} // namespace wl::testing
