// Service names from the network that hold a line break or another control character never reach a record:
// the main window lists them, the setup window does not offer them for watching.

#include "SetupFixture.h"

namespace wl::testing {
namespace {

ServiceDescription named(const std::string& key, const std::string& display)
{
    ServiceDescription s = service(key);
    s.displayName = display;
    return s;
}

class ServiceNameTest : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        NetworkDescription n = monitoringNetwork();
        // A display name that would end the records, a key name that would shift the fields, then clean ones.
        n.computers[1].services = {named("Evil", "Evil\r\n[Properties:]"), named("Al\nert", "Alert Twin"),
                                   service("Spooler"), named("Tab\tKey", "Tabbed"), service("W3SVC")};
        useNetwork(n);
    }

    static QStringList listed(const ListView* view)
    {
        QStringList out;
        for (int i = 1; i <= view->count(); ++i)
            out << view->text(i);
        return out;
    }
};

TEST_F(ServiceNameTest, AreListedButNotOfferedForWatching)
{
    Form1& f = startWithPane({"SRV-A"});
    Form2& s = openFor("SRV-A");

    EXPECT_EQ(f.ListView1->count(), 5) << "the main window lists every service";
    EXPECT_EQ(listed(s.ListView1), QStringList({"Spooler Service", "W3SVC Service"}));
    EXPECT_EQ(rows(s.List1), QStringList({"Spooler Service", "W3SVC Service"}));
    EXPECT_EQ(rows(s.List6), QStringList({"Spooler", "W3SVC"})) << "keys stay parallel to the offered rows";

    // The row after the left-out ones gets its own key.
    addWatched("W3SVC Service", {"Alert"});
    s.Command3_Click();
    EXPECT_EQ(fileLines("SRV-A").value(0), "W3SVC Service;W3SVC;Alert;;;;;");
}

TEST_F(ServiceNameTest, MonitorServiceRefusesThem)
{
    Form1& f = startWithPane({"SRV-A"});
    selectServer("SRV-A");
    f.Command2_Click();
    for (const QString& display : {QString("Evil\r\n[Properties:]"), QString("Alert Twin"), QString("Tabbed")}) {
        const int row = f.ListView1->findItem(display);
        ASSERT_NE(row, 0);
        f.ListView1->selectItem(row);
        f.ListView1_Click();
        tp().msg().expect("A service whose name holds a control character can not be monitored !", platform::mb::OK);

        f.mnumonitorservice_Click();

        EXPECT_FALSE(Form3::get().isVisible()) << display.toStdString();
    }
    EXPECT_FALSE(fileExists("SRV-A"));
}

} // namespace
} // namespace wl::testing
