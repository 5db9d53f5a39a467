#pragma once

// Takes the user from a row that names a server and a service key name back to that service in the main
// window: the server becomes current and is selected in the servers pane, all its services are listed, and
// the service is selected with its details and running dependents shown, as a click on its row does.

#include <QString>

namespace wl {

class ServiceHandOff final {
public:
    ServiceHandOff() = delete;

    // The toolkit's run-time error met when the row or the server's item is missing.
    static constexpr int ObjectNotSet = 91;
    static constexpr char ObjectNotSetText[] = "Object variable or With block variable not set";

    // False when the server has no item in the servers pane: the hand-off stops after making the server
    // current. A service that is not among the server's services leaves the services pane without a
    // selection rather than showing another service, and the service box as it was before the hand-off.
    static bool run(const QString& computer, const QString& service);
};

} // namespace wl
