// zhidu-cli: the program's search and bank tools for scripts, on the same core as the window.
#include "app/cli_commands.h"

int main(int argc, char** argv) {
    return zhidu::RunCli(std::vector<std::string>(argv + 1, argv + argc), stdin, stdout, stderr);
}
