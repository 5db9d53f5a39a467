#include "console/ServiceHandOff.h"

#include "common/Globals.h"
#include "console/Form1.h"

namespace wl {

bool ServiceHandOff::run(const QString& computer, const QString& service)
{
    Form1& main = Form1::get();
    main.Text1->setText(computer);
    main.bringBack();

    main.ListView2->setFocus();
    const int server = main.ListView2->findItem(computer);
    if (server == 0)
        return false;
    main.ListView2->selectItem(server);

    // The listing empties the service box; a hand-off that finds no row of the service puts it back.
    const QString chosen = main.Text3->Text();
    main.Command2_Click();

    // Service key names are matched as the service control manager matches them, ignoring case.
    int key = -1;
    for (int i = 0; i < main.List3->ListCount(); ++i) {
        if (main.List3->List(i).compare(service, Qt::CaseInsensitive) == 0) {
            key = i;
            break;
        }
    }

    ListView* services = main.ListView1;
    services->setFocus();
    if (key < 0 || key + 1 > services->count()) {
        services->clearSelection();
        services->setCurrentItem(nullptr);
        main.Text3->setText(chosen);
        return true;
    }
    const int row = key + 1;
    services->selectItem(row);
    ConsoleState& c = globals().console;
    c.selectedserviceitem = row;
    c.selecteditemtext = services->text(row);
    main.Text3->setText(main.List3->List(key));
    main.servicedetails(main.Text3->Text());
    std::int32_t active = 1;
    main.depservices(active);
    services->setToolTip(c.selecteditemtext);
    return true;
}

} // namespace wl
