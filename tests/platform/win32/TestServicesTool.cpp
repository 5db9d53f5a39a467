// wardline_test_services install | remove: the test services for a run of the program.

#include "TestServices.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "install") == 0) {
        const std::string error = wl::test::installTestServices(wl::test::testServiceProgram());
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "remove") == 0) {
        wl::test::removeTestServices();
        return 0;
    }
    std::fprintf(stderr, "usage: wardline_test_services install|remove\n");
    return 2;
}
