#pragma once

// The computer browser: the computers of the network neighbourhood, for the browse dialog.

#include <string>
#include <vector>

namespace wl::platform {

class INetworkBrowser {
public:
    virtual ~INetworkBrowser() = default;
    virtual std::vector<std::string> Computers() = 0;
};

} // namespace wl::platform
